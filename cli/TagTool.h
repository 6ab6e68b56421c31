#pragma once

namespace velmora {

struct Invocation;

// The companion as a whole: reads the command line, runs the command over its files and
// turns the outcome into the exit status (0 all done, 1 some file failed, 2 usage error).
class TagTool {
public:
  TagTool(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

  int run();

private:
  int runCommand(Invocation& invocation);
  int show(const Invocation& invocation);
  int edit(Invocation& invocation);
  static void printHelp();
  static int printList(const char* const* names, int count);

  int m_argc;
  char** m_argv;
};

}  // namespace velmora
