/*
 * Carries one command from the parsed command line to the exit status. Help, version and the two
 * name tables only print. The commands on files share a pattern: a Reporter for failures and
 * progress, a buffer for standard output, and a NameList that yields the paths to work on. A
 * command's own finish(), where it has one, must come before TagTool's, which flushes the buffer
 * and turns recorded failures into the status. Name patterns are parsed before any of this, so a
 * bad one ends the run with no file touched.
 */
#include "TagTool.h"

#include "CommandLine.h"
#include "ConsoleOutput.h"
#include "EditPool.h"
#include "ErrorText.h"
#include "FileFacts.h"
#include "FileSizeSignal.h"
#include "HelpText.h"
#include "ImportCommand.h"
#include "NameList.h"
#include "NamePattern.h"
#include "OutputBuffer.h"
#include "PathSyntax.h"
#include "RenameCommand.h"
#include "Reporter.h"
#include "ShowCommand.h"
#include "TagLists.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace velmora {

namespace {

constexpr const char* kVersion = VELMORA_VERSION;

}  // namespace

int TagTool::run() {
  ignoreFileSizeSignal();
  const ConsoleOutput console;
  Expected<Invocation> invocation = CommandLine::parse(m_argc, m_argv);
  if (!invocation) return usageError(invocation.error());
  return runCommand(*invocation);
}

int TagTool::runCommand(Invocation& invocation) {
  switch (invocation.command) {
    case Command::Help: return printOnly(HelpText::of(invocation.helpFor));
    case Command::Version: return printOnly(std::string("velmora-tag ") + kVersion + "\n");
    case Command::Genres: return printOnly(listing(kGenreNames.data(), kGenreNames.size()));
    case Command::Ratings: return printOnly(listing(kRatingNames.data(), kRatingNames.size()));
    case Command::Show: return show(invocation);
    case Command::Rename: return rename(invocation);
    case Command::Set:
    case Command::Remove:
    case Command::Import: return edit(invocation);
  }
  // Reached only by a value outside the cases above, which then ends like a usage error.
  return 2;
}

std::string TagTool::listing(const char* const* names, std::size_t count) {
  std::string text;
  // The number is the index in the table, from 0: names A and B give "0 A" and "1 B", each on its
  // own line.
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
  // Goes straight to standard error; should that fail too, nowhere is left to report it, so only
  // the false result tells the caller.
  static_cast<void>(OutputBuffer::writeAll(
      STDERR_FILENO, std::string("velmora-tag: standard output: ") + errorText(out.error()) + "\n"));
  return false;
}

// Progress would tangle with a listing that goes to the same terminal.
Reporter::Progress TagTool::progressWanted(bool printsListing) {
  // A listing sent to a file still gets progress on a terminal's standard error; with both streams
  // on a terminal it gets none.
  if (!::isatty(STDERR_FILENO) || (printsListing && ::isatty(STDOUT_FILENO))) return Reporter::Progress::None;
  return ConsoleOutput::redrawsLines() ? Reporter::Progress::Redrawn : Reporter::Progress::Lines;
}

int TagTool::finish(Reporter& reporter, OutputBuffer& out) {
  reporter.finish();
  // Flushed ahead of the test below: inside its ||, a failed file would skip the flush and its
  // error message.
  const bool written = flushed(out);
  return reporter.anyFailed() || !written ? 1 : 0;
}

int TagTool::show(const Invocation& invocation) {
  Reporter reporter(progressWanted(true));
  OutputBuffer out(STDOUT_FILENO);
  FieldValues values = invocation.values;
  // One plain file is shown without its name; a list, several paths or a folder need names to tell
  // the files apart. paths[0] is read only once the size is known to be 1.
  values.showNames(invocation.filesFrom || invocation.paths.size() != 1 || isFolder(invocation.paths[0]));
  ShowCommand command(reporter, out, invocation.output, codePageOf(invocation), invocation.jobs, invocation.anyFile,
                      &values);
  NameList names(invocation.paths, listOf(invocation), reporter);
  for (std::string path; names.next(path);) command.show(path.c_str());
  command.finish();
  return finish(reporter, out);
}

int TagTool::edit(Invocation& invocation) {
  NamePattern pattern;
  if (invocation.fromName) {
    if (Expected<void> parsed = pattern.parse(*invocation.fromName); !parsed) return usageError(parsed.error());
  }
  Reporter reporter(progressWanted(invocation.dryRun), invocation.quiet);
  OutputBuffer out(STDOUT_FILENO);
  // The braces are matched by position, so two neighbouring bools swapped here would still
  // compile. The last is inverted: noSync false hands the pool true.
  EditPool pool(reporter, out,
                {invocation.keepTime, invocation.dryRun, invocation.command == Command::Import, invocation.lockWait,
                 codePageOf(invocation), linksOf(invocation), invocation.anyFile, !invocation.noSync},
                invocation.jobs);
  NameList names(invocation.paths, listOf(invocation), reporter);
  // Import's names go to ImportCommand, not straight to the pool, so their count is not given as
  // the total.
  if (invocation.command != Command::Import) reporter.setTotal(names.knownCount());
  for (std::string path; names.next(path);) {
    if (invocation.command == Command::Import)
      ImportCommand(reporter, pool).run(path.c_str());
    else if (invocation.command == Command::Remove)
      pool.remove(path.c_str());
    else if (!invocation.fromName)
      pool.set(path.c_str(), invocation.edits);
    else
      setFromName(pool, pattern, path.c_str(), invocation.edits);
  }
  pool.finish();
  return finish(reporter, out);
}

// Starts from empty edits for each file, so no field carries over from the name before. The name's
// fields go in first and the command line's are laid over them; a name that does not match is
// reported through the pool and never set.
void TagTool::setFromName(EditPool& pool, const NamePattern& pattern, const char* path, const FieldEdits& options) {
  FieldEdits edits;
  if (!pattern.match(stem(path), edits)) return pool.error(path, "the name does not match the pattern; left alone");
  edits.overrideWith(options);
  pool.set(path, std::move(edits));
}

// The file's name without its folder and without its extension.
std::string_view TagTool::stem(std::string_view path) {
  // The folder goes first, so a dot in it cannot pass for the extension's: "v1.2/clip.avi" becomes
  // "clip.avi", then "clip". The result points into the caller's path and lives no longer than it.
  path.remove_prefix(PathSyntax::nameStart(path));
  return path.substr(0, PathSyntax::extensionStart(path));
}

int TagTool::rename(const Invocation& invocation) {
  NamePattern pattern;
  if (Expected<void> parsed = pattern.parse(invocation.paths[0]); !parsed) return usageError(parsed.error());
  Reporter reporter(progressWanted(invocation.dryRun), invocation.quiet);
  OutputBuffer out(STDOUT_FILENO);
  // paths[0] was the pattern, so the files start at the second path.
  const std::vector<const char*> operands(invocation.paths.begin() + 1, invocation.paths.end());
  NameList names(operands, listOf(invocation), reporter);
  reporter.setTotal(names.knownCount());
  // A list is renamed a part at a time, so one of any length costs the same memory. Two names of
  // different parts that would both take one new name are then kept apart by the rename itself,
  // which never replaces a file, rather than by the plan.
  const std::size_t partSize = names.knownCount() ? names.knownCount() : kRenamePart;
  // With knownCount() at 0, 25,000 names go as parts of 10,000, 10,000 and 5,000; the fourth
  // takePart finds none and ends the loop.
  std::vector<std::string> part;
  while (takePart(names, partSize, part)) {
    std::vector<const char*> files;
    // These pointers lead into the strings of `part`, which the next takePart clears, so they
    // serve this round only.
    for (const std::string& name : part) files.push_back(name.c_str());
    RenameCommand(reporter, out, pattern, codePageOf(invocation), invocation.dryRun, linksOf(invocation),
                  invocation.jobs)
        .run(files);
  }
  return finish(reporter, out);
}

bool TagTool::takePart(NameList& names, std::size_t size, std::vector<std::string>& part) {
  part.clear();
  // The size is tested before next(), or a full part would draw one more name and lose it.
  for (std::string name; part.size() < size && names.next(name);) part.push_back(std::move(name));
  return !part.empty();
}

bool TagTool::isFolder(const char* path) {
  FileFacts facts;
  // A path that cannot be read counts as no folder.
  return facts.read(path, FileFacts::Scope::Identity) && facts.kind() == FileFacts::Kind::Folder;
}

const char* TagTool::listOf(const Invocation& invocation) {
  return invocation.filesFrom ? invocation.filesFrom->c_str() : nullptr;
}

CodePage TagTool::codePageOf(const Invocation& invocation) { return invocation.codePage.value_or(CodePage::user()); }

FilePlace::Links TagTool::linksOf(const Invocation& invocation) {
  return invocation.followLinks ? FilePlace::Links::Follow : FilePlace::Links::Refuse;
}

int TagTool::usageError(const std::string& error) {
  static_cast<void>(OutputBuffer::writeAll(STDERR_FILENO, "velmora-tag: " + error + "\nTry 'velmora-tag --help'.\n"));
  return 2;
}

}  // namespace velmora
