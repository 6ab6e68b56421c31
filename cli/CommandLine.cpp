#include "CommandLine.h"

#include "TerminalText.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace velmora {

namespace {

struct CommandName {
  const char* name;
  Command command;
};

constexpr CommandName kCommands[] = {
    {"show", Command::Show},     {"set", Command::Set},         {"remove", Command::Remove},
    {"import", Command::Import}, {"rename", Command::Rename},   {"genres", Command::Genres},
    {"ratings", Command::Ratings}, {"help", Command::Help},
};

constexpr unsigned bit(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr unsigned kShow = bit(Command::Show), kSet = bit(Command::Set);
constexpr unsigned kWriters = kSet | bit(Command::Remove) | bit(Command::Import) | bit(Command::Rename);

// A value that needs checking has `parse`, which says what is wrong with it; others `apply`.
struct OptionRule {
  const char* name;
  unsigned commands;
  bool takesValue;
  void (*apply)(Invocation&, std::string);
  bool (*parse)(const std::string&, Invocation&, std::string&) = nullptr;
};

bool parseJobs(const std::string& text, Invocation& invocation, std::string& error) {
  unsigned jobs = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (result.ec == std::errc{} && result.ptr == text.data() + text.size() && jobs >= 1 && jobs <= 256) {
    invocation.jobs = jobs;
    return true;
  }
  error = "--jobs takes a number of threads from 1 to 256, not " + TerminalText::quoted(text);
  return false;
}

// Seconds, with a fraction if wanted; a day at most, so a typo cannot wait for good.
bool parseLockWait(const std::string& text, Invocation& invocation, std::string& error) {
  constexpr double kLongest = 24 * 60 * 60;
  double seconds = -1;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  if (result.ec == std::errc{} && result.ptr == text.data() + text.size() && seconds >= 0 && seconds <= kLongest) {
    invocation.lockWait = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    return true;
  }
  error = "--lock-wait takes seconds from 0 to 86400, not " + TerminalText::quoted(text);
  return false;
}

bool parseCodePage(const std::string& text, Invocation& invocation, std::string& error) {
  unsigned number = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  const bool whole = result.ec == std::errc{} && result.ptr == text.data() + text.size();
  if (const std::optional<CodePage> codePage = whole ? CodePage::of(number) : std::nullopt) {
    invocation.codePage = codePage;
    return true;
  }
  error = std::string("--code-page takes ") + CodePage::kNumbers + ", not " + TerminalText::quoted(text);
  return false;
}

constexpr OptionRule kOptions[] = {
    {"json", kShow, false, [](Invocation& i, std::string) { i.output = Output::Json; }},
    {"csv", kShow, false, [](Invocation& i, std::string) { i.output = Output::Csv; }},
    {"jobs", kShow, true, nullptr, parseJobs},
    {"lock-wait", kSet | bit(Command::Remove) | bit(Command::Import), true, nullptr, parseLockWait},
    {"keep-time", kSet | bit(Command::Remove) | bit(Command::Import), false,
     [](Invocation& i, std::string) { i.keepTime = true; }},
    {"dry-run", kWriters, false, [](Invocation& i, std::string) { i.dryRun = true; }},
    {"code-page", kShow | bit(Command::Import) | bit(Command::Rename), true, nullptr, parseCodePage},
    {"from-name", kSet, true, [](Invocation& i, std::string v) { i.fromName = std::move(v); }},
    {"movie", kSet, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kMovie, v); }},
    {"author", kSet, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kAuthor, v); }},
    {"year", kSet, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kYear, v); }},
    {"comment", kSet, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kComment, v); }},
    {"genre", kSet, true, [](Invocation& i, std::string v) { i.edits.setGenre(v); }},
    {"rating", kSet, true, [](Invocation& i, std::string v) { i.edits.setRating(v); }},
};

const OptionRule* findOption(std::string_view name, Command command) {
  for (const OptionRule& rule : kOptions)
    if ((rule.commands & bit(command)) && name == rule.name) return &rule;
  return nullptr;
}

}  // namespace

bool CommandLine::parse(int argc, char** argv, Invocation& invocation, std::string& error) {
  if (argc < 2) {
    error = "no command given";
    return false;
  }
  if (!parseCommand(argv[1], invocation, error)) return false;
  bool optionsEnded = false;
  for (char** next = argv + 2, **end = argv + argc; next != end; ++next) {
    const std::string arg = *next;
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      invocation.paths.push_back(*next);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (!parseOption(arg, next, end, invocation, error)) {
      return false;
    }
    if (invocation.command == Command::Help) return true;
  }
  return checkOperands(invocation, error);
}

bool CommandLine::parseCommand(const char* name, Invocation& invocation, std::string& error) {
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) name = "help";
  if (std::strcmp(name, "--version") == 0) {
    invocation.command = Command::Version;
    return true;
  }
  for (const CommandName& command : kCommands) {
    if (std::strcmp(name, command.name) != 0) continue;
    invocation.command = command.command;
    return true;
  }
  error = "unknown command " + TerminalText::quoted(name);
  return false;
}

// Takes "--name value" and "--name=value"; `next` moves past a separate value.
bool CommandLine::parseOption(const std::string& arg, char**& next, char** end, Invocation& invocation,
                              std::string& error) {
  const std::size_t equals = arg.find('=');
  const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  if (name == "help") {
    invocation.command = Command::Help;
    return true;
  }
  const OptionRule* rule = findOption(name, invocation.command);
  if (!rule) {
    error = "unknown option " + TerminalText::quoted("--" + name) + " for this command";
    return false;
  }
  if (!rule->takesValue && equals != std::string::npos) {
    error = "option '--" + name + "' takes no value";
    return false;
  }
  if (rule->takesValue && equals == std::string::npos && next + 1 == end) {
    error = "option '--" + name + "' needs a value";
    return false;
  }
  std::string value = !rule->takesValue ? "" : equals != std::string::npos ? arg.substr(equals + 1) : *++next;
  if (rule->parse) return rule->parse(value, invocation, error);
  rule->apply(invocation, std::move(value));
  return true;
}

bool CommandLine::checkOperands(const Invocation& invocation, std::string& error) {
  const Command command = invocation.command;
  const bool wantsPaths = (bit(command) & (kShow | kWriters)) != 0;
  const std::size_t given = invocation.paths.size();
  if (wantsPaths && given == 0)
    error = command == Command::Import ? "no file of records given ('-' reads standard input)" : "no file given";
  else if (!wantsPaths && given != 0)
    error = "this command takes no files";
  else if (command == Command::Import && given != 1)
    error = "import reads one file of records";
  else if (command == Command::Rename && given == 1)
    error = "rename needs a pattern and the files";
  else if (command == Command::Set && invocation.edits.empty() && !invocation.fromName)
    error = "set needs --from-name or at least one of --movie, --author, --year, --comment, --genre, --rating";
  return error.empty();
}

}  // namespace velmora
