#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

struct Invocation;
class OutputBuffer;
class Reporter;
class TagPrinter;

// The companion as a whole: reads the command line, runs the command over its files and
// turns the outcome into the exit status (0 all done, 1 some file failed, 2 usage error).
class TagTool {
public:
  TagTool(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

  int run();

private:
  int runCommand(Invocation& invocation);
  int show(const Invocation& invocation);
  static void showOne(const char* path, Reporter& reporter, TagPrinter& printer);
  int edit(Invocation& invocation);
  static std::string listing(const char* const* names, std::size_t count);
  static int printOnly(std::string_view text);
  static bool flushed(OutputBuffer& out);

  int m_argc;
  char** m_argv;
};

}  // namespace velmora
