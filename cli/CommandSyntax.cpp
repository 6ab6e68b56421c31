/*
 * Holds the command line's grammar as two tables, each built on first use and then fixed. An
 * option's rule carries the commands it suits, as bits, and a take function; the parser finds the
 * rule by name or letter and calls take, which stores the value in the Invocation or returns an
 * error message. The options of the tag's fields are made from kTagFields, so they follow that
 * table; the others are written out in makeOptionRules.
 */
#include "CommandSyntax.h"

#include "CodePage.h"
#include "TagField.h"
#include "TerminalText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace velmora {

namespace {

constexpr unsigned kShow = commandBit(Command::Show), kSet = commandBit(Command::Set);
// rename is not among these; options that suit it as well add its bit themselves.
constexpr unsigned kWriters = commandBits({Command::Set, Command::Remove, Command::Import});

// The number the whole of text spells; none when anything is left over or it does not fit.
template <typename Number, typename... Format>
std::optional<Number> wholeNumber(const std::string& text, Format... format) {
  // from_chars skips no leading space, takes no '+' and ignores the locale, so '1.5' reads the
  // same everywhere.
  Number number{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number, format...);
  // Both tests are needed: '4x' converts without an error but stops at the x, while '99999999999'
  // is read to its end but does not fit a 32-bit unsigned.
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

Expected<void> takeJobs(const OptionRule&, const std::string& text, Invocation& invocation) {
  const std::optional<unsigned> jobs = wholeNumber<unsigned>(text);
  if (jobs && *jobs >= 1 && *jobs <= 1024) {
    invocation.jobs = *jobs;
    return {};
  }
  return Unexpected{"--jobs takes a number of threads from 1 to 1024, not " + TerminalText::quoted(text)};
}

// Seconds, with a fraction if wanted; a day at most, so a typo cannot wait for good.
Expected<void> takeLockWait(const OptionRule&, const std::string& text, Invocation& invocation) {
  constexpr double kLongest = 24 * 60 * 60;
  // The fixed format takes no exponent: '1e3' stops at the e and is refused.
  const std::optional<double> seconds = wholeNumber<double>(text, std::chars_format::fixed);
  // The text 'nan' converts too, but fails both comparisons; 'inf' fails the upper one. The range
  // also keeps the cast below within long long.
  if (seconds && *seconds >= 0 && *seconds <= kLongest) {
    // Parts of a millisecond are cut off: '1.5' gives 1500, '0.0009' gives 0.
    invocation.lockWait = std::chrono::milliseconds(static_cast<long long>(*seconds * 1000));
    return {};
  }
  return Unexpected{"--lock-wait takes seconds from 0 to 86400, not " + TerminalText::quoted(text)};
}

Expected<void> takeCodePage(const OptionRule&, const std::string& text, Invocation& invocation) {
  const std::optional<unsigned> number = wholeNumber<unsigned>(text);
  if (const std::optional<CodePage> codePage = number ? CodePage::of(*number) : std::nullopt) {
    invocation.codePage = codePage;
    return {};
  }
  return Unexpected{std::string("--code-page takes ") + CodePage::kNumbers + ", not " + TerminalText::quoted(text)};
}

Expected<void> takeField(const OptionRule& rule, const std::string& text, Invocation& invocation) {
  // Only rules made by fieldOption are given a field, so this function suits no other rule. The
  // text is stored as it is; CommandLine::checkValues judges it once all options are in.
  invocation.edits.set(rule.field->id, text);
  return {};
}

// Each pair of member and value makes its own function with the signature the table needs. For
// --help the member is command itself, which turns the run into a help request.
template <auto member, auto value>
Expected<void> takeFlag(const OptionRule&, const std::string&, Invocation& invocation) {
  invocation.*member = value;
  return {};
}

Expected<void> takeFilesFrom(const OptionRule&, const std::string& text, Invocation& invocation) {
  invocation.filesFrom = text;
  return {};
}

Expected<void> takeValues(const OptionRule&, const std::string& text, Invocation& invocation) {
  // --json, --csv and --field all set output, so the last one given decides the format.
  invocation.output = TagPrinter::Format::Values;
  return invocation.values.add(text);
}

Expected<void> takeFromName(const OptionRule&, const std::string& text, Invocation& invocation) {
  invocation.fromName = text;
  return {};
}

// A field's option: its name, its first letter, and what it takes.
OptionRule fieldOption(const TagField& field) {
  // The first letter becomes the short option. findOption stops at the first match, so of two
  // fields that begin alike the second would have no working letter.
  const std::string name(field.name);
  const bool listed = field.isListed();
  return {name,
          name[0],
          kSet,
          listed ? "NAME|NUMBER" : "TEXT",
          listed ? "see 'velmora-tag " + name + "s'" : "at most " + std::to_string(field.width) + " bytes",
          takeField,
          &field};
}

std::vector<OptionRule> makeOptionRules() {
  using F = TagPrinter::Format;
  std::vector<OptionRule> rules;
  // field refers to the element of kTagFields itself; the rule keeps its address, so a copy made
  // for the loop would leave that pointer dangling.
  for (const TagField& field : kTagFields) rules.push_back(fieldOption(field));
  // Each row has the name, the letter (0 for none), the commands, the name of the value, the help
  // and the take function. An empty value name marks a flag: the parser then refuses '=value' and
  // leaves the next argument alone. A new name can make a shortened one ambiguous for its
  // commands.
  rules.insert(
      rules.end(),
      {
          {"from-name", 0, kSet, "PATTERN",
           "fields from each file's name without its extension, such as \"{movie} ({year})\" (see Patterns "
           "below); the field options win over it",
           takeFromName},
          {"json", 0, kShow, "", "one JSON object per line", takeFlag<&Invocation::output, F::Json>},
          {"csv", 0, kShow, "", "a header row and one RFC 4180 row per file", takeFlag<&Invocation::output, F::Csv>},
          {"field", 'f', kShow, "KEY[,KEY...]",
           "print only these values of each record (path, tagged, a field, genre_name, rating_name), tab-separated, "
           "one line per file, after its name when there are several",
           takeValues},
          {"jobs", 'j', kFileCommands, "N",
           "threads that read, and that write with set, remove, import and rename (default: a few, more while "
           "that is faster: up to the cores, up to 1024 while the storage is slow); output and messages stay in order",
           takeJobs},
          {"keep-time", 'k', kWriters, "",
           "keep each file's access and modification times (a file whose times cannot be set back is left "
           "alone)",
           takeFlag<&Invocation::keepTime, true>},
          {"dry-run", 'n', kWriters | commandBit(Command::Rename), "",
           "print what would change, file by file, and write nothing; takes no lock, and a file it could not "
           "write is 'would fail: REASON'",
           takeFlag<&Invocation::dryRun, true>},
          {"follow", 'L', kWriters | commandBit(Command::Rename), "",
           "write and rename through symbolic links, named or in a path; without it a file behind a link is "
           "'is a symbolic link; not changed' (reading always follows links)",
           takeFlag<&Invocation::followLinks, true>},
          {"any-file", 0, kShow | kSet | commandBit(Command::Import), "",
           "with set and import, also write files that have no tag and do not look like movies (no container "
           "signature at their start); with show, list such files found in a folder too",
           takeFlag<&Invocation::anyFile, true>},
          {"no-sync", 0, kWriters, "",
           "report each change once written, without waiting for it to reach the storage (faster; a power cut "
           "may then lose the last changes)",
           takeFlag<&Invocation::noSync, true>},
          {"quiet", 'q', kWriters | commandBit(Command::Rename), "",
           "print errors only: no notes (such as a file without a tag left as it is) and no progress",
           takeFlag<&Invocation::quiet, true>},
          {"lock-wait", 0, kWriters, "SECONDS",
           "how long to wait for a lock another program holds on a file (default 10, 0 not at all); after a "
           "second the file is named, and when the time is up it is left alone and the others go on",
           takeLockWait},
          {"code-page", 0, commandBits({Command::Show, Command::Import, Command::Rename}), "N",
           std::string("the Windows code page that text which is not UTF-8 is read in (") + CodePage::kNumbers +
               "; default: the one of the user's locale)",
           takeCodePage},
          {"files0-from", 0, kFileCommands, "FILE",
           "take the files from FILE ('-': standard input), each name ended by a NUL as 'find -print0' writes "
           "them, instead of from the command line; for import, the files of records",
           takeFilesFrom},
          {"help", 'h', kAllCommands, "", "show this help and exit", takeFlag<&Invocation::command, Command::Help>},
          {"version", 'V', kAllCommands, "", "show the version and exit", takeFlag<&Invocation::command, Command::Version>},
      });
  return rules;
}

}  // namespace

const std::vector<CommandRule>& commandRules() {
  // help and version are absent: parseCommand handles them before it looks here, and 'help
  // version' finds no command to describe.
  static const std::vector<CommandRule> rules{
      {"show", Command::Show, "PATH...",
       "Print the tag of each file; a folder stands for every file below it, in name order."},
      {"set", Command::Set, "FILE...",
       "Change the given fields of each file's tag, adding a tag to a file that has none; the other fields "
       "keep their exact bytes, and a given one has zeros after its text."},
      {"remove", Command::Remove, "FILE...", "Drop each file's tag; the file shrinks by 128 bytes."},
      {"import", Command::Import, "FILE|-",
       "Apply the records of a 'show --json' or 'show --csv' output ('-': standard input): each record's "
       "fields to the file its path names."},
      {"rename", Command::Rename, "PATTERN FILE...",
       "Name each file from its tag, in its folder, keeping its extension; never replaces a file."},
      {"genres", Command::Genres, "", "List the genres with their numbers."},
      {"ratings", Command::Ratings, "", "List the ratings with their numbers."},
  };
  return rules;
}

const CommandRule* findCommand(std::string_view name) {
  const auto& rules = commandRules();
  // Only the full name matches: unlike a long option, a command cannot be shortened to 'sho'.
  const auto found = std::ranges::find(rules, name, &CommandRule::name);
  return found == rules.end() ? nullptr : &*found;
}

const std::vector<OptionRule>& optionRules() {
  // findOption and findLong hand out pointers into this vector, so it must not change once built.
  static const std::vector<OptionRule> rules = makeOptionRules();
  return rules;
}

}  // namespace velmora
