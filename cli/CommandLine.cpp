#include "CommandLine.h"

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
    {"genres", Command::Genres}, {"ratings", Command::Ratings}, {"help", Command::Help},
};

struct OptionRule {
  const char* name;
  Command command;
  bool takesValue;
  void (*apply)(Invocation&, std::string);
};

constexpr OptionRule kOptions[] = {
    {"json", Command::Show, false, [](Invocation& i, std::string) { i.json = true; }},
    {"keep-time", Command::Set, false, [](Invocation& i, std::string) { i.keepTime = true; }},
    {"keep-time", Command::Remove, false, [](Invocation& i, std::string) { i.keepTime = true; }},
    {"movie", Command::Set, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kMovie, v); }},
    {"author", Command::Set, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kAuthor, v); }},
    {"year", Command::Set, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kYear, v); }},
    {"comment", Command::Set, true, [](Invocation& i, std::string v) { i.edits.setText(FieldEdits::kComment, v); }},
    {"genre", Command::Set, true, [](Invocation& i, std::string v) { i.edits.setGenre(v); }},
    {"rating", Command::Set, true, [](Invocation& i, std::string v) { i.edits.setRating(v); }},
};

const OptionRule* findOption(std::string_view name, Command command) {
  for (const OptionRule& rule : kOptions)
    if (rule.command == command && name == rule.name) return &rule;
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
  error = std::string("unknown command '") + name + "'";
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
    error = "unknown option '--" + name + "' for this command";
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
  rule->apply(invocation, std::move(value));
  return true;
}

bool CommandLine::checkOperands(const Invocation& invocation, std::string& error) {
  const bool wantsPaths = invocation.command == Command::Show || invocation.command == Command::Set ||
                          invocation.command == Command::Remove;
  if (wantsPaths && invocation.paths.empty())
    error = "no file given";
  else if (!wantsPaths && !invocation.paths.empty())
    error = "this command takes no files";
  else if (invocation.command == Command::Set && invocation.edits.empty())
    error = "set needs at least one of --movie, --author, --year, --comment, --genre, --rating";
  return error.empty();
}

}  // namespace velmora
