#pragma once

#include <vector>

// Runs a program to its end with its standard output thrown away, as the benchmarks time it.
// `environment` null: this process's own. Ends the benchmark when the program cannot run or fails
// (a failure by its exit status is allowed with `mustSucceed` false).
struct ChildUsage {
  double processorSeconds;  // user + system
  long peakKibibytes;       // the most resident memory it held
};

ChildUsage runChild(std::vector<const char*> args, bool mustSucceed = true, char** environment = nullptr);
