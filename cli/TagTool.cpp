#include "TagTool.h"

#include "CommandLine.h"
#include "EditCommand.h"
#include "FileWalker.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "Reporter.h"
#include "TagLists.h"
#include "TagPrinter.h"

#include <cstdio>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace velmora {

namespace {

constexpr const char* kVersion = VELMORA_VERSION;

constexpr const char* kHelp =
    "Usage: velmora-tag COMMAND [OPTIONS] PATH...\n"
    "Shows and changes the tag stored in the last 128 bytes of movie files.\n"
    "\n"
    "Commands:\n"
    "  show [--json] PATH...     print the tag of each file; a folder stands for every file\n"
    "                            below it, in name order. --json prints one object per line\n"
    "  set [FIELDS] FILE...      change the given fields of each file's tag (adds a tag to a\n"
    "                            file that has none); other fields keep their exact bytes\n"
    "      --movie TEXT          at most 32 bytes\n"
    "      --author TEXT         at most 28 bytes\n"
    "      --year TEXT           at most 4 bytes\n"
    "      --comment TEXT        at most 48 bytes\n"
    "      --genre NAME|NUMBER   see 'velmora-tag genres'\n"
    "      --rating NAME|NUMBER  see 'velmora-tag ratings'\n"
    "  remove FILE...            drop each file's tag (the file shrinks by 128 bytes)\n"
    "  genres, ratings           list the genres or ratings with their numbers\n"
    "\n"
    "  --keep-time               with set and remove: keep each file's modification time\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 when every file succeeded, 1 when any failed, 2 for a usage error.\n";

}  // namespace

int TagTool::run() {
#ifdef _WIN32
  // The bytes go out as built, as on POSIX: no newline translation.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
  Invocation invocation;
  std::string error;
  if (!CommandLine::parse(m_argc, m_argv, invocation, error)) {
    std::fprintf(stderr, "velmora-tag: %s\nTry 'velmora-tag --help'.\n", error.c_str());
    return 2;
  }
  return runCommand(invocation);
}

int TagTool::runCommand(Invocation& invocation) {
  switch (invocation.command) {
    case Command::Help: printHelp(); return 0;
    case Command::Version: std::printf("velmora-tag %s\n", kVersion); return 0;
    case Command::Genres: return printList(kGenreNames.data(), static_cast<int>(kGenreNames.size()));
    case Command::Ratings: return printList(kRatingNames.data(), static_cast<int>(kRatingNames.size()));
    case Command::Show: return show(invocation);
    case Command::Set:
    case Command::Remove: return edit(invocation);
  }
  return 2;
}

void TagTool::printHelp() { std::fputs(kHelp, stdout); }

int TagTool::printList(const char* const* names, int count) {
  for (int i = 0; i < count; ++i) std::printf("%d %s\n", i, names[i]);
  return 0;
}

int TagTool::show(const Invocation& invocation) {
  // Progress would tangle with the listing when both go to the same terminal.
  Reporter reporter(::isatty(STDERR_FILENO) && !::isatty(STDOUT_FILENO));
  OutputBuffer out(STDOUT_FILENO);
  TagPrinter printer(out, invocation.json);
  CMovieTag tag;
  FileWalker walker(reporter, [&](const char* path) {
    tag.Load(path);
    printer.print(path, tag);
    reporter.fileDone();
  });
  for (const char* path : invocation.paths) walker.walk(path);
  const bool written = out.flush();
  reporter.finish();
  if (!written) std::perror("velmora-tag: standard output");
  return reporter.anyFailed() || !written ? 1 : 0;
}

int TagTool::edit(Invocation& invocation) {
  Reporter reporter(::isatty(STDERR_FILENO));
  EditCommand command(reporter, invocation.keepTime);
  std::string problem;
  const bool valid = invocation.command != Command::Set || invocation.edits.validate(problem);
  for (const char* path : invocation.paths) {
    if (!valid)
      command.refuse(path, problem.c_str());
    else if (invocation.command == Command::Set)
      command.setFields(path, invocation.edits);
    else
      command.removeTag(path);
    reporter.fileDone();
  }
  reporter.finish();
  return reporter.anyFailed() ? 1 : 0;
}

}  // namespace velmora
