#include "TagTool.h"

#include "CommandLine.h"
#include "ConsoleOutput.h"
#include "EditCommand.h"
#include "FileSizeSignal.h"
#include "ImportCommand.h"
#include "NamePattern.h"
#include "OutputBuffer.h"
#include "RenameCommand.h"
#include "Reporter.h"
#include "ShowCommand.h"
#include "TagLists.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace velmora {

namespace {

constexpr const char* kVersion = VELMORA_VERSION;

constexpr const char* kHelp =
    "Usage: velmora-tag COMMAND [OPTIONS] PATH...\n"
    "Shows and changes the tag stored in the last 128 bytes of movie files.\n"
    "\n"
    "Commands:\n"
    "  show [--json|--csv] [--jobs N] PATH...\n"
    "                            print the tag of each file; a folder stands for every file\n"
    "                            below it, in name order. --json: one object per line;\n"
    "                            --csv: a header row and one row per file. --jobs: threads\n"
    "                            that read (default: the cores, 1 below about 1,000 files)\n"
    "  set [FIELDS] FILE...      change the given fields of each file's tag (adds a tag to a\n"
    "                            file that has none); other fields keep their exact bytes,\n"
    "                            a given one has zeros after its text\n"
    "      --movie TEXT          at most 32 bytes\n"
    "      --author TEXT         at most 28 bytes\n"
    "      --year TEXT           at most 4 bytes\n"
    "      --comment TEXT        at most 48 bytes\n"
    "      --genre NAME|NUMBER   see 'velmora-tag genres'\n"
    "      --rating NAME|NUMBER  see 'velmora-tag ratings'\n"
    "      --from-name PATTERN   fields from each file's name without its extension, such as\n"
    "                            \"{movie} ({year})\"; the options above win over it\n"
    "  remove FILE...            drop each file's tag (the file shrinks by 128 bytes)\n"
    "  import FILE|-             apply the records of a 'show --json' or 'show --csv' output:\n"
    "                            each record's fields to the file its path names\n"
    "  rename PATTERN FILE...    name each file from its tag, in its folder, keeping its\n"
    "                            extension; never replaces a file\n"
    "  genres, ratings           list the genres or ratings with their numbers\n"
    "\n"
    "  --keep-time               with set, remove and import: keep each file's access and\n"
    "                            modification times (a file whose times cannot be set back\n"
    "                            is left alone)\n"
    "  --dry-run                 with set, remove, import and rename: print what would\n"
    "                            change, file by file, and write nothing; takes no lock,\n"
    "                            and a file it could not write is 'would fail: REASON'\n"
    "  --lock-wait SECONDS       with set, remove and import: how long to wait for a lock\n"
    "                            another program holds on a file (default 10, 0 not at all);\n"
    "                            after a second the file is named, and when the time is up it\n"
    "                            is left alone and the others go on\n"
    "  --code-page N             with show, import and rename: the Windows code page that\n"
    "                            text which is not UTF-8 is read in (874, 932, 936, 949,\n"
    "                            950, 1250 to 1258; default: the one of the user's locale)\n"
    "  --help, --version\n"
    "\n"
    "Patterns: {movie} {author} {year} {comment} {genre} {rating}, and {_} for any text\n"
    "to ignore; a placeholder takes as much as it can while the rest still matches, and one\n"
    "that takes nothing leaves its field as it is. In new names, '/' (on Windows also\n"
    "\\ : * ? \" < > |) becomes '_'.\n"
    "\n"
    "A file whose tag cannot be read is an error, never 'no tag': show reports it, set,\n"
    "remove and import leave it untouched. Writers lock the file from the read to the write.\n"
    "A file that grows while being tagged (a recording, a download) is left alone; a tag is\n"
    "only ever added at a file's true end. A writer killed half-way through a tag leaves a\n"
    "note on the file (an extended attribute, where the file system keeps them) from which\n"
    "the next writer undoes it.\n"
    "\n"
    "Names holding control characters or bytes that are not UTF-8 are printed quoted as a\n"
    "shell would take them back ('a'$'\\n''b'); controls in field values print as '?'.\n"
    "\n"
    "--json: one object per line with path, tagged, movie, author, year, comment, genre,\n"
    "genre_name, rating, rating_name; for a file without a tag every field is null. A path\n"
    "or text field that is not valid UTF-8 is an object {\"bytes\": base64 of its exact\n"
    "bytes}; a field also has \"text\", its bytes read in the legacy code page, and\n"
    "\"code_page\", that code page's number. --csv has the same\n"
    "columns (RFC 4180), empty for a file without a tag; a file that is not UTF-8\n"
    "throughout is reported, as CSV cannot keep its bytes. import reads either back (a UTF-8\n"
    "byte-order mark may come first), sets only the fields a record holds (genre and rating\n"
    "as a number or a name; null, or an empty cell when tagged is false, is not given; a\n"
    "field left as show printed it keeps its bytes), adds a tag to a file without one and\n"
    "ignores tagged, genre_name and rating_name.\n"
    "\n"
    "Exit status: 0 when every file succeeded, 1 when any file failed or the output could\n"
    "not be written, 2 for a usage error.\n";

}  // namespace

int TagTool::run() {
  ignoreFileSizeSignal();
  const ConsoleOutput console;
  Invocation invocation;
  std::string error;
  if (!CommandLine::parse(m_argc, m_argv, invocation, error)) return usageError(error);
  return runCommand(invocation);
}

int TagTool::runCommand(Invocation& invocation) {
  switch (invocation.command) {
    case Command::Help: return printOnly(kHelp);
    case Command::Version: return printOnly(std::string("velmora-tag ") + kVersion + "\n");
    case Command::Genres: return printOnly(listing(kGenreNames.data(), kGenreNames.size()));
    case Command::Ratings: return printOnly(listing(kRatingNames.data(), kRatingNames.size()));
    case Command::Show: return show(invocation);
    case Command::Rename: return rename(invocation);
    case Command::Set:
    case Command::Remove:
    case Command::Import: return edit(invocation);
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

// Progress would tangle with a listing that goes to the same terminal.
bool TagTool::progressWanted(bool printsListing) { return ::isatty(STDERR_FILENO) && !(printsListing && ::isatty(STDOUT_FILENO)); }

int TagTool::finish(Reporter& reporter, OutputBuffer& out) {
  reporter.finish();
  const bool written = flushed(out);
  return reporter.anyFailed() || !written ? 1 : 0;
}

int TagTool::show(const Invocation& invocation) {
  Reporter reporter(progressWanted(true));
  OutputBuffer out(STDOUT_FILENO);
  constexpr TagPrinter::Format kFormats[] = {TagPrinter::Format::Text, TagPrinter::Format::Json, TagPrinter::Format::Csv};
  ShowCommand command(reporter, out, kFormats[static_cast<int>(invocation.output)], codePageOf(invocation),
                      invocation.jobs);
  for (const char* path : invocation.paths) command.show(path);
  command.finish();
  return finish(reporter, out);
}

int TagTool::edit(Invocation& invocation) {
  NamePattern pattern;
  std::string error;
  if (invocation.fromName && !pattern.parse(*invocation.fromName, error)) return usageError(error);
  Reporter reporter(progressWanted(invocation.dryRun));
  OutputBuffer out(STDOUT_FILENO);
  EditCommand command(reporter, out,
                      {invocation.keepTime, invocation.dryRun, invocation.command == Command::Import,
                       invocation.lockWait, codePageOf(invocation)});
  if (invocation.command == Command::Import) {
    ImportCommand(reporter, command).run(invocation.paths[0]);
    return finish(reporter, out);
  }
  reporter.setTotal(invocation.paths.size());
  for (const char* path : invocation.paths) {
    if (invocation.command == Command::Remove)
      command.removeTag(path);
    else if (!invocation.fromName)
      command.setFields(path, invocation.edits);
    else
      setFromName(command, reporter, pattern, path, invocation.edits);
    reporter.fileDone();
  }
  return finish(reporter, out);
}

void TagTool::setFromName(EditCommand& command, Reporter& reporter, const NamePattern& pattern, const char* path,
                          const FieldEdits& options) {
  FieldEdits edits;
  if (!pattern.match(stem(path), edits)) return reporter.error(path, "the name does not match the pattern; left alone");
  edits.overrideWith(options);
  command.setFields(path, std::move(edits));
}

// The file's name without its folder and without its extension.
std::string_view TagTool::stem(std::string_view path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("\\/:");
#else
  const std::size_t separator = path.rfind('/');
#endif
  if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? path : path.substr(0, dot);
}

int TagTool::rename(const Invocation& invocation) {
  NamePattern pattern;
  std::string error;
  if (!pattern.parse(invocation.paths[0], error)) return usageError(error);
  Reporter reporter(progressWanted(invocation.dryRun));
  OutputBuffer out(STDOUT_FILENO);
  const std::vector<const char*> files(invocation.paths.begin() + 1, invocation.paths.end());
  reporter.setTotal(files.size());
  RenameCommand(reporter, out, pattern, codePageOf(invocation), invocation.dryRun).run(files);
  return finish(reporter, out);
}

CodePage TagTool::codePageOf(const Invocation& invocation) { return invocation.codePage.value_or(CodePage::user()); }

int TagTool::usageError(const std::string& error) {
  std::fprintf(stderr, "velmora-tag: %s\nTry 'velmora-tag --help'.\n", error.c_str());
  return 2;
}

}  // namespace velmora
