#include "TagTool.h"

#include "CommandLine.h"
#include "EditCommand.h"
#include "FileSizeSignal.h"
#include "FileWalker.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "Reporter.h"
#include "TagLists.h"
#include "TagPrinter.h"
#include "TagReading.h"

#include <cstdio>
#include <cstring>
#include <string>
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
    "  --keep-time               with set and remove: keep each file's access and modification\n"
    "                            times (a file whose times cannot be set back is left alone)\n"
    "  --help, --version\n"
    "\n"
    "A file whose tag cannot be read is an error, never 'no tag': show reports it, set and\n"
    "remove leave it untouched. Writers lock the file from the read to the write.\n"
    "\n"
    "Names holding control characters or bytes that are not UTF-8 are printed quoted as a\n"
    "shell would take them back ('a'$'\\n''b'); controls in field values print as '?'.\n"
    "\n"
    "--json: one object per line with path, tagged, movie, author, year, comment, genre,\n"
    "genre_name, rating, rating_name. A path or text field that is not valid UTF-8 is an\n"
    "object {\"bytes\": base64 of its exact bytes}; a field also has \"text\", its bytes read\n"
    "as Windows-1252.\n"
    "\n"
    "Exit status: 0 when every file succeeded, 1 when any file failed or the output could\n"
    "not be written, 2 for a usage error.\n";

}  // namespace

int TagTool::run() {
  ignoreFileSizeSignal();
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
    case Command::Help: return printOnly(kHelp);
    case Command::Version: return printOnly(std::string("velmora-tag ") + kVersion + "\n");
    case Command::Genres: return printOnly(listing(kGenreNames.data(), kGenreNames.size()));
    case Command::Ratings: return printOnly(listing(kRatingNames.data(), kRatingNames.size()));
    case Command::Show: return show(invocation);
    case Command::Set:
    case Command::Remove: return edit(invocation);
  }
  return 2;
}

std::string TagTool::listing(const char* const* names, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + " " + names[i] + "\n";
  return text;
}

int TagTool::printOnly(std::string_view text) {
  OutputBuffer out(STDOUT_FILENO);
  out.append(text);
  return flushed(out) ? 0 : 1;
}

// Output that never arrived is a failure like any other, for every command.
bool TagTool::flushed(OutputBuffer& out) {
  if (out.flush()) return true;
  std::fprintf(stderr, "velmora-tag: standard output: %s\n", std::strerror(out.error()));
  return false;
}

void TagTool::showOne(const char* path, Reporter& reporter, TagPrinter& printer) {
  const TagReading reading = TagReading::ofPath(path);
  if (reading.status() == TagReading::Status::Changed) {
    reporter.error(path, "changed while being read");
  } else if (!reading.isKnown()) {
    reporter.error(path, (std::string("cannot read the tag: ") + std::strerror(reading.error())).c_str());
  } else {
    CMovieTag tag;
    tag.takeReading(reading);
    printer.print(path, tag);
  }
  reporter.fileDone();
}

int TagTool::show(const Invocation& invocation) {
  // Progress would tangle with the listing when both go to the same terminal.
  Reporter reporter(::isatty(STDERR_FILENO) && !::isatty(STDOUT_FILENO));
  OutputBuffer out(STDOUT_FILENO);
  TagPrinter printer(out, invocation.json);
  FileWalker walker(reporter, [&](const char* path) { showOne(path, reporter, printer); });
  for (const char* path : invocation.paths) walker.walk(path);
  reporter.finish();
  const bool written = flushed(out);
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
