#pragma once

#include "CommandLine.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct TagField;

// What each command and option is called and does: the parser reads it, and the help is printed
// from it, so the two cannot disagree.
struct CommandRule {
  std::string_view name;
  Command command;
  std::string_view operands;  // "PATH..."; empty: none
  std::string_view summary;   // one sentence or two, wrapped when printed
};

struct OptionRule {
  std::string name;  // without the dashes
  char letter;       // its short form; 0 for none
  unsigned commands;  // a bit per Command that takes it
  std::string value;  // what the help calls its value; empty: takes none
  std::string help;
  bool (*take)(const OptionRule& rule, const std::string& value, Invocation& invocation, std::string& error);
  const TagField* field = nullptr;  // set's options for the fields
};

constexpr unsigned commandBit(Command command) { return 1u << static_cast<unsigned>(command); }

constexpr unsigned commandBits(std::initializer_list<Command> commands) {
  unsigned bits = 0;
  for (const Command command : commands) bits |= commandBit(command);
  return bits;
}

inline constexpr unsigned kAllCommands = ~0u;
// The commands that read or change the files they are given.
inline constexpr unsigned kFileCommands =
    commandBits({Command::Show, Command::Set, Command::Remove, Command::Import, Command::Rename});

// The commands that read and write files, in the order the help lists them.
const std::vector<CommandRule>& commandRules();
// Null for a name that is no command.
const CommandRule* findCommand(std::string_view name);

// Every option of every command, --help and --version included.
const std::vector<OptionRule>& optionRules();

}  // namespace velmora
