#pragma once

#include <string>
#include <vector>

// Runs a program to its end with its standard output thrown away, as the benchmarks time it.
// `environment` null: this process's own. Ends the benchmark when the program cannot run or fails
// (a failure by its exit status is allowed with `mustSucceed` false, and its standard error is
// thrown away too).
struct ChildUsage {
  double processorSeconds;  // user + system
};

ChildUsage runChild(std::vector<const char*> args, bool mustSucceed = true, char** environment = nullptr);

// This process's environment with `added` after it, for runChild; `added` must outlive it.
std::vector<char*> environmentWith(std::vector<std::string>& added);
