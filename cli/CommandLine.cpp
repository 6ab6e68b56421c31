/*
 * Turns argv into an Invocation in one pass, stopping at the first usage error. parse settles the
 * command first, because options are looked up by command; each later argument is then a path or
 * an option, whose rule's take function stores the value. next is passed by reference, so an
 * option that uses the following argument moves the loop past it. The number of paths and the
 * field values are checked only once all arguments are in.
 */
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
  // The first match wins, so the order of optionRules() matters when two rules of one command
  // share a letter.
  for (const OptionRule& rule : optionRules())
    if ((rule.commands & commandBit(command)) && named(rule)) return &rule;
  return nullptr;
}

std::string unknown(const std::string& option) { return "unknown option " + TerminalText::quoted(option) + " for this command"; }

}  // namespace

Expected<Invocation> CommandLine::parse(int argc, char** argv) {
  if (argc < 2) return Unexpected{"no command given"};
  Invocation invocation;
  if (Expected<void> command = parseCommand(argv[1], invocation); !command) return Unexpected{command.error()};
  // "help set" asks about one command.
  if (const CommandRule* asked = argc > 2 && invocation.command == Command::Help ? findCommand(argv[2]) : nullptr)
    invocation.helpFor = asked->command;
  const auto onlyAsks = [&] { return invocation.command == Command::Help || invocation.command == Command::Version; };
  bool optionsEnded = false;
  for (char** next = argv + 2, **end = argv + argc; next != end; ++next) {
    // What follows a request for help is not looked at: 'set --help --bogus' succeeds, while 'set
    // --bogus --help' fails at --bogus.
    if (onlyAsks()) return invocation;
    const std::string arg = *next;
    // A lone '-' and an empty argument are too short to be options and count as paths; after '--'
    // so does '-x'.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      invocation.paths.push_back(*next);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (Expected<void> option = arg[1] == '-' ? parseLong(arg, next, end, invocation)
                                                     : parseShort(arg, next, end, invocation);
               !option) {
      return Unexpected{option.error()};
    }
  }
  // Needed when the request came last: 'set a.avi --help' is now Command::Help with one path,
  // which checkOperands would refuse as a command that takes no files.
  if (onlyAsks()) return invocation;
  if (Expected<void> operands = checkOperands(invocation); !operands) return Unexpected{operands.error()};
  if (Expected<void> values = checkValues(invocation); !values) return Unexpected{values.error()};
  return invocation;
}

Expected<void> CommandLine::parseCommand(const char* name, Invocation& invocation) {
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 || std::strcmp(name, "help") == 0) {
    invocation.command = Command::Help;
    return {};
  }
  if (std::strcmp(name, "--version") == 0 || std::strcmp(name, "-V") == 0) {
    invocation.command = Command::Version;
    return {};
  }
  const CommandRule* rule = findCommand(name);
  if (!rule) return Unexpected{(name[0] == '-' ? "unknown option " : "unknown command ") + TerminalText::quoted(name)};
  // helpFor keeps the command named here when a later --help overwrites command, so 'set --help'
  // is still about set.
  invocation.command = invocation.helpFor = rule->command;
  return {};
}

// "--name value" or "--name=value"; `next` moves past a separate value.
Expected<void> CommandLine::parseLong(const std::string& arg, char**& next, char** end, Invocation& invocation) {
  const std::size_t equals = arg.find('=');
  // In '--jobs=4' the '=' is at 6, so the name is the 4 characters from 2, 'jobs'.
  const Expected<const OptionRule*> found =
      findLong(invocation.command, arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2));
  if (!found) return Unexpected{found.error()};
  const OptionRule& rule = **found;
  if (rule.value.empty() && equals != std::string::npos) return Unexpected{"option '--" + rule.name + "' takes no value"};
  // '--jobs=' gets past this with an empty value, which the rule's take function then judges.
  if (!rule.value.empty() && equals == std::string::npos && next + 1 == end)
    return Unexpected{"option '--" + rule.name + "' needs a value"};
  if (rule.value.empty()) return rule.take(rule, "", invocation);
  // A separate value is taken whatever it looks like: '--jobs --dry-run' hands '--dry-run' to
  // takeJobs, which refuses it.
  return rule.take(rule, equals != std::string::npos ? arg.substr(equals + 1) : *++next, invocation);
}

// The option named, or the one a unique start of a name stands for, as getopt_long takes them.
Expected<const OptionRule*> CommandLine::findLong(Command command, const std::string& name) {
  if (const OptionRule* exact = findOption(command, [&](const OptionRule& each) { return each.name == name; }))
    return exact;
  std::vector<const OptionRule*> candidates;
  for (const OptionRule& rule : optionRules())
    if ((rule.commands & commandBit(command)) && rule.name.starts_with(name)) candidates.push_back(&rule);
  // 'remove --j' can only be jobs; 'show --j' fits both json and jobs and is ambiguous.
  if (candidates.size() == 1) return candidates[0];
  if (candidates.empty()) return Unexpected{unknown("--" + name)};
  std::string ambiguous = "option " + TerminalText::quoted("--" + name) + " is ambiguous; possibilities:";
  for (const OptionRule* candidate : candidates) ambiguous += " '--" + candidate->name + "'";
  return Unexpected{ambiguous};
}

// "-nk", "-m value", "-mvalue": letters until one that takes a value, which takes the rest.
Expected<void> CommandLine::parseShort(const std::string& arg, char**& next, char** end, Invocation& invocation) {
  for (std::size_t i = 1; i < arg.size(); ++i) {
    const OptionRule* rule =
        findOption(invocation.command, [&](const OptionRule& each) { return each.letter == arg[i]; });
    if (!rule) return Unexpected{unknown(std::string("-") + arg[i])};
    if (rule->value.empty()) {
      if (Expected<void> flag = rule->take(*rule, "", invocation); !flag) return flag;
      continue;
    }
    if (i + 1 == arg.size() && next + 1 == end) return Unexpected{std::string("option '-") + arg[i] + "' needs a value"};
    // '-nj4' sets the flag n, then gives j the rest, '4'; '-j 4' takes the next argument. '-j=4'
    // passes '=4', which takeJobs refuses.
    return rule->take(*rule, i + 1 < arg.size() ? arg.substr(i + 1) : *++next, invocation);
  }
  return {};
}

Expected<void> CommandLine::checkOperands(const Invocation& invocation) {
  const Command command = invocation.command;
  const bool wantsPaths = (commandBit(command) & kFileCommands) != 0;
  const std::size_t given = invocation.paths.size();
  // rename's pattern arrives as a path too, so one is expected here; the other commands expect
  // none.
  if (invocation.filesFrom && given != (command == Command::Rename ? 1 : 0))
    return Unexpected{command == Command::Rename ? "rename takes only its pattern with --files0-from"
                                                 : "files cannot be named with --files0-from as well"};
  // The counts below would refuse a command line without paths, so they are skipped when a list
  // supplies the files.
  if (invocation.filesFrom) return checkSet(invocation);
  if (wantsPaths && given == 0)
    return Unexpected{command == Command::Import ? "no file of records given ('-' reads standard input)" : "no file given"};
  if (!wantsPaths && given != 0) return Unexpected{"this command takes no files"};
  if (command == Command::Import && given != 1) return Unexpected{"import reads one file of records"};
  if (command == Command::Rename && given == 1) return Unexpected{"rename needs a pattern and the files"};
  return checkSet(invocation);
}

Expected<void> CommandLine::checkSet(const Invocation& invocation) {
  if (invocation.command != Command::Set || !invocation.edits.empty() || invocation.fromName) return {};
  return Unexpected{"set needs --from-name or at least one field option (see 'velmora-tag set --help')"};
}

// A value given on the command line is the same for every file: a bad one is a usage error, said
// once, before any file is opened.
Expected<void> CommandLine::checkValues(const Invocation& invocation) {
  // Only the error is used here; EditCommand::decide validates again for the file it is about to
  // change.
  const Expected<FieldEdits::Checked> checked = invocation.edits.validate();
  if (!checked) return Unexpected{checked.error()};
  return {};
}

}  // namespace velmora
