#include "CommandLine.h"

#include "CommandSyntax.h"
#include "TerminalText.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace velmora {

namespace {

// The option of `command` that `named` picks; null when it takes none such.
template <typename Named>
const OptionRule* findOption(Command command, Named named) {
  for (const OptionRule& rule : optionRules())
    if ((rule.commands & commandBit(command)) && named(rule)) return &rule;
  return nullptr;
}

std::string unknown(const std::string& option) { return "unknown option " + TerminalText::quoted(option) + " for this command"; }

}  // namespace

bool CommandLine::parse(int argc, char** argv, Invocation& invocation, std::string& error) {
  if (argc < 2) {
    error = "no command given";
    return false;
  }
  if (!parseCommand(argv[1], invocation, error)) return false;
  // "help set" asks about one command.
  if (const CommandRule* asked = argc > 2 && invocation.command == Command::Help ? findCommand(argv[2]) : nullptr)
    invocation.helpFor = asked->command;
  bool optionsEnded = false;
  for (char** next = argv + 2, **end = argv + argc; next != end; ++next) {
    if (invocation.command == Command::Help || invocation.command == Command::Version) return true;
    const std::string arg = *next;
    if (optionsEnded || arg.size() < 2 || arg[0] != '-')
      invocation.paths.push_back(*next);
    else if (arg == "--")
      optionsEnded = true;
    else if (!(arg[1] == '-' ? parseLong(arg, next, end, invocation, error)
                             : parseShort(arg, next, end, invocation, error)))
      return false;
  }
  if (invocation.command == Command::Help || invocation.command == Command::Version) return true;
  return checkOperands(invocation, error) && checkValues(invocation, error);
}

bool CommandLine::parseCommand(const char* name, Invocation& invocation, std::string& error) {
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 || std::strcmp(name, "help") == 0) {
    invocation.command = Command::Help;
    return true;
  }
  if (std::strcmp(name, "--version") == 0 || std::strcmp(name, "-V") == 0) {
    invocation.command = Command::Version;
    return true;
  }
  const CommandRule* rule = findCommand(name);
  if (!rule) {
    error = (name[0] == '-' ? "unknown option " : "unknown command ") + TerminalText::quoted(name);
    return false;
  }
  invocation.command = invocation.helpFor = rule->command;
  return true;
}

// "--name value" or "--name=value"; `next` moves past a separate value.
bool CommandLine::parseLong(const std::string& arg, char**& next, char** end, Invocation& invocation,
                            std::string& error) {
  const std::size_t equals = arg.find('=');
  const OptionRule* rule =
      findLong(invocation.command, arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2), error);
  if (!rule) return false;
  const std::string& name = rule->name;
  if (rule->value.empty() && equals != std::string::npos) {
    error = "option '--" + name + "' takes no value";
    return false;
  }
  if (!rule->value.empty() && equals == std::string::npos && next + 1 == end) {
    error = "option '--" + name + "' needs a value";
    return false;
  }
  if (rule->value.empty()) return rule->take(*rule, "", invocation, error);
  return rule->take(*rule, equals != std::string::npos ? arg.substr(equals + 1) : *++next, invocation, error);
}

// The option named, or the one a unique start of a name stands for, as getopt_long takes them.
const OptionRule* CommandLine::findLong(Command command, const std::string& name, std::string& error) {
  if (const OptionRule* exact = findOption(command, [&](const OptionRule& each) { return each.name == name; }))
    return exact;
  std::vector<const OptionRule*> candidates;
  for (const OptionRule& rule : optionRules())
    if ((rule.commands & commandBit(command)) && rule.name.starts_with(name)) candidates.push_back(&rule);
  if (candidates.size() == 1) return candidates[0];
  if (candidates.empty()) {
    error = unknown("--" + name);
    return nullptr;
  }
  error = "option " + TerminalText::quoted("--" + name) + " is ambiguous; possibilities:";
  for (const OptionRule* candidate : candidates) error += " '--" + candidate->name + "'";
  return nullptr;
}

// "-nk", "-m value", "-mvalue": letters until one that takes a value, which takes the rest.
bool CommandLine::parseShort(const std::string& arg, char**& next, char** end, Invocation& invocation,
                             std::string& error) {
  for (std::size_t i = 1; i < arg.size(); ++i) {
    const OptionRule* rule =
        findOption(invocation.command, [&](const OptionRule& each) { return each.letter == arg[i]; });
    if (!rule) {
      error = unknown(std::string("-") + arg[i]);
      return false;
    }
    if (rule->value.empty()) {
      if (!rule->take(*rule, "", invocation, error)) return false;
      continue;
    }
    if (i + 1 == arg.size() && next + 1 == end) {
      error = std::string("option '-") + arg[i] + "' needs a value";
      return false;
    }
    return rule->take(*rule, i + 1 < arg.size() ? arg.substr(i + 1) : *++next, invocation, error);
  }
  return true;
}

bool CommandLine::checkOperands(const Invocation& invocation, std::string& error) {
  const Command command = invocation.command;
  const bool wantsPaths = (commandBit(command) & kFileCommands) != 0;
  const std::size_t given = invocation.paths.size();
  if (invocation.filesFrom && given != (command == Command::Rename ? 1 : 0))
    error = command == Command::Rename ? "rename takes only its pattern with --files0-from"
                                       : "files cannot be named with --files0-from as well";
  else if (invocation.filesFrom)
    return checkSet(invocation, error);
  else if (wantsPaths && given == 0)
    error = command == Command::Import ? "no file of records given ('-' reads standard input)" : "no file given";
  else if (!wantsPaths && given != 0)
    error = "this command takes no files";
  else if (command == Command::Import && given != 1)
    error = "import reads one file of records";
  else if (command == Command::Rename && given == 1)
    error = "rename needs a pattern and the files";
  else
    return checkSet(invocation, error);
  return false;
}

bool CommandLine::checkSet(const Invocation& invocation, std::string& error) {
  if (invocation.command != Command::Set || !invocation.edits.empty() || invocation.fromName) return true;
  error = "set needs --from-name or at least one field option (see 'velmora-tag set --help')";
  return false;
}

// A value given on the command line is the same for every file: a bad one is a usage error, said
// once, before any file is opened.
bool CommandLine::checkValues(const Invocation& invocation, std::string& error) {
  return invocation.edits.validate(error).has_value();
}

}  // namespace velmora
