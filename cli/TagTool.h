#pragma once

#include "CodePage.h"
#include "FilePlace.h"
#include "Reporter.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Invocation;
class EditPool;
class FieldEdits;
class NameList;
class NamePattern;
class OutputBuffer;

// The companion as a whole: reads the command line, runs the command over its files and
// turns the outcome into the exit status (0 all done, 1 some file failed, 2 usage error).
class TagTool {
public:
  TagTool(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

  int run();

private:
  int runCommand(Invocation& invocation);
  static int show(const Invocation& invocation);
  static int edit(Invocation& invocation);
  static int rename(const Invocation& invocation);
  // The next names of `names`, up to `size`; false when none is left.
  static bool takePart(NameList& names, std::size_t size, std::vector<std::string>& part);
  // --files0-from's list; null when the command line names the files.
  static const char* listOf(const Invocation& invocation);
  static bool isFolder(const char* path);
  static void setFromName(EditPool& pool, const NamePattern& pattern, const char* path, const FieldEdits& options);
  static std::string_view stem(std::string_view path);
  static std::string listing(const char* const* names, std::size_t count);
  static int printOnly(std::string_view text);
  static bool flushed(OutputBuffer& out);
  static Reporter::Progress progressWanted(bool printsListing);
  static int finish(Reporter& reporter, OutputBuffer& out);
  static int usageError(const std::string& error);
  // --code-page's, else the user's locale's.
  static CodePage codePageOf(const Invocation& invocation);
  // --follow's: whether writers go through symbolic links.
  static FilePlace::Links linksOf(const Invocation& invocation);

  static constexpr std::size_t kRenamePart = 10000;

  int m_argc;
  char** m_argv;
};

}  // namespace velmora
