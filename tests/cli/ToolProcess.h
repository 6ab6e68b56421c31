#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

// Starts a program with exactly the given arguments (args[0] is the program), its standard output
// and error going to the two files; POSIX and Windows alike. On POSIX `inChild` runs in the child
// just before the program replaces it (a limit, another user), as a shell would set them up.
class ToolProcess {
public:
  ToolProcess(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
              const std::function<void()>& inChild = {});
  ~ToolProcess();
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  // Ends the program at once, as `kill -9` does.
  void kill();
  // The exit status, or -1 when the program did not start or end normally.
  int wait();

private:
  std::intptr_t m_process = 0;
  bool m_waited = false;
  int m_status = -1;
};

// Starts the program and waits for it.
int runProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
               const std::function<void()>& inChild = {});

}  // namespace velmora::test
