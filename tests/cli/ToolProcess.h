#pragma once

#include <string>
#include <vector>

namespace velmora::test {

// Runs a program with exactly the given arguments (args[0] is the program), its standard output
// and error going to the two files, and waits for it; POSIX and Windows alike. Returns the exit
// status, or -1 when the program did not start or end normally.
int runProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath);

}  // namespace velmora::test
