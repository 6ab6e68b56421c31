/*
 * Assembles help as one string from the tables of commands, options and tag fields plus a list of
 * note paragraphs. A request for Help gets the list of commands, the options with the commands
 * that take them, and the notes; another command gets the rows whose bit mask includes its bit.
 * Summaries, option lines and notes all pass through wrapped(), which ends its result with a line
 * break, so callers add one in front only to leave an empty line. The notes are built once and
 * shared by later calls.
 */
#include "HelpText.h"

#include "CommandSyntax.h"
#include "ShownName.h"
#include "TagField.h"
#include "TagPrinter.h"

#include <vector>

namespace velmora {

namespace {

// "{movie} {author} ...", and the JSON keys as the CSV header names them.
std::string placeholders() {
  // The space left after the last placeholder joins it to the "and {_}" that follows in the
  // Patterns note.
  std::string text;
  for (const TagField& field : kTagFields) text += "{" + std::string(field.name) + "} ";
  return text;
}

// The header with its commas spread out so that wrapped() can break between names: "path,tagged"
// becomes "path, tagged". Without the spaces the whole list would count as one word.
std::string columns() {
  std::string header = TagPrinter::csvHeader();
  header.resize(header.size() - 2);  // CR LF
  std::string text;
  for (const char c : header) text += c == ',' ? std::string(", ") : std::string(1, c);
  return text;
}

// `commands` is a mask of command bits. `text` is one paragraph with single spaces and no line
// breaks, since wrapped() breaks at spaces alone and would miscount a line that held its own
// break.
struct Note {
  unsigned commands;
  std::string text;
};

// Paragraphs after the options; a command's help shows those that name it.
const std::vector<Note>& allNotes() {
  // Filled on the first call, when the field table and CSV header are read; the order here is the
  // order shown.
  static const std::vector<Note> notes{
      {kFileCommands,
       "Options may come anywhere after the command; a value follows its option as the next argument "
       "or as --name=VALUE (-mVALUE for a short one), and short options that take no value may be "
       "joined (-nk). '--' ends the options: every argument after it is a file, even one that starts "
       "with '-'."},
      {commandBits({Command::Set, Command::Rename}),
       "Patterns: " + placeholders() +
           "and {_} for any text to ignore; a placeholder takes as much as it can while the rest still "
           "matches, and one that takes nothing leaves its field as it is. In new names, '/' (on Windows "
           "also \\ : * ? \" < > |) becomes '_'."},
      {kFileCommands,
       "A file whose tag cannot be read is an error, never 'no tag': show reports it, set, remove and import "
       "leave it untouched. Writers lock each file from the read to the write, so they never lose each "
       "other's changes. A file that grows while being tagged (a recording, a download) is left alone; a tag "
       "is only ever added at a file's true end. A writer killed half-way through a tag leaves a note on the "
       "file (an extended attribute, where the file system keeps them) from which the next writer undoes it. "
       "A write stopped by a file-size limit (ulimit -f) is undone and reported."},
      {commandBits({Command::Show, Command::Import}),
       "--json: one object per line with " + columns() +
           "; for a file without a tag every field is null. A path or text field that is not valid UTF-8 "
           "is an object {\"bytes\": base64 of its exact bytes}; a field also has \"text\", its bytes "
           "read in the legacy code page, and \"code_page\", that code page's number; a genre field that is "
           "not three digits is shown so too, and a new tag's genre is 000. --csv has the same "
           "columns (RFC 4180), empty for a file without a tag; a file "
           "that is not UTF-8 throughout is reported, as CSV cannot keep its bytes. import reads either back, "
           "JSON in any layout (as jq prints it) or in top-level arrays, CSV with its header repeated where "
           "outputs were joined (a UTF-8 byte-order mark may come first); a record longer than any file's "
           "could be is refused by its line. It sets only the fields a record holds (genre and rating as a "
           "number or a name; null, or an empty cell when tagged is false, is not given; a field left as show "
           "printed it keeps its bytes), adds a tag to a file without one and ignores tagged, genre_name and "
           "rating_name."},
      {kFileCommands, ShownName::explained()},
      {kAllCommands,
       "Exit status: 0 when every file succeeded, 1 when any file failed or the output could not be "
       "written, 2 for a usage error. Output into a pipe that was closed ends the program as the pipe's "
       "signal does (a shell shows status 141), as other command-line tools do."},
  };
  return notes;
}

// The names follow the order of the command table, whatever order the bits were combined in.
std::string commandList(unsigned commands) {
  std::string names;
  for (const CommandRule& rule : commandRules())
    if (commands & commandBit(rule.command)) names += (names.empty() ? "" : ", ") + std::string(rule.name);
  return names;
}

}  // namespace

std::string HelpText::of(Command command) { return command == Command::Help ? overview() : forCommand(command); }

std::string HelpText::overview() {
  std::string text =
      "Usage: velmora-tag COMMAND [OPTIONS] PATH...\n"
      "Shows and changes the tag stored in the last 128 bytes of movie files.\n\nCommands:\n";
  for (const CommandRule& rule : commandRules()) {
    const std::string usage = "  " + std::string(rule.name) + (rule.operands.empty() ? "" : " ") +
                              std::string(rule.operands);
    text += wrapped(rule.summary, kColumn, usage);
  }
  text += "\n'velmora-tag COMMAND --help' shows one command's options and notes.\n\nOptions:\n";
  for (const OptionRule& rule : optionRules()) text += optionLine(rule, true);
  return text + notes(Command::Help) + homePage();
}

std::string HelpText::homePage() {
  // The macro must expand to a string constant; an empty one leaves the line out altogether.
  constexpr std::string_view kHomePage = VELMORA_HOMEPAGE_URL;
  return kHomePage.empty() ? std::string() : "\nHome page: " + std::string(kHomePage) + "\n";
}

std::string HelpText::forCommand(Command command) {
  // Every command but Help needs a row in commandRules(), because the row found here is used
  // without a further check.
  const CommandRule* rule = nullptr;
  for (const CommandRule& each : commandRules())
    if (each.command == command) rule = &each;
  std::string text = "Usage: velmora-tag " + std::string(rule->name) + " [OPTIONS]" +
                     (rule->operands.empty() ? "" : " ") + std::string(rule->operands) + "\n";
  text += wrapped(rule->summary, 0) + "\nOptions:\n";
  for (const OptionRule& option : optionRules())
    if (option.commands & commandBit(command)) text += optionLine(option, false);
  return text + notes(command);
}

// "  -m, --movie TEXT          at most 32 bytes", with the commands that take it in the overview.
std::string HelpText::optionLine(const OptionRule& rule, bool withCommands) {
  // A letter of 0 means the option has a long name only. Six spaces then take the place of "  -m,
  // ", so the long names line up.
  std::string name = rule.letter ? std::string("  -") + rule.letter + ", --" : "      --";
  name += rule.name + (rule.value.empty() ? "" : " " + rule.value);
  std::string help = rule.help;
  // An option that all commands take gets no list in front, so a missing list means it works
  // everywhere.
  if (withCommands && rule.commands != kAllCommands) help = "(" + commandList(rule.commands) + ") " + help;
  return wrapped(help, kColumn, name);
}

std::string HelpText::notes(Command command) {
  std::string text;
  // Help stands for all commands here: the full mask meets any note that names at least one of
  // them.
  const unsigned bit = command == Command::Help ? kAllCommands : commandBit(command);
  for (const Note& note : allNotes())
    if (note.commands & bit) text += "\n" + wrapped(note.text, 0);
  return text;
}

std::string HelpText::wrapped(std::string_view text, std::size_t indent, std::string_view first) {
  std::string out;
  std::string line(first);
  // At least two spaces must separate `first` from the text. With an indent of 28, "  -m, --movie
  // TEXT" (18 characters) is padded by 10, while 27 characters or more get a line of their own.
  if (!line.empty() && line.size() + 2 > indent) {
    out = line + "\n";
    line.clear();
  }
  // Only ever pads: `line` is empty or at least two shorter than the indent by now.
  line.resize(indent, ' ');
  bool lineHasWord = false;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    // The 1 is the space before the word. A line without a word takes one of any length, so an
    // overlong word runs past kWidth instead of looping or being cut.
    if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  return out + line + "\n";
}

}  // namespace velmora
