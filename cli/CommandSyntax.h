// What each command and option is called and does: the parser reads it, and the help is printed
// from it, so the two cannot disagree.
#pragma once

#include "CommandRule.h"
#include "OptionRule.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace velmora {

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
