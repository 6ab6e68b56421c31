#pragma once

#include "Command.h"

#include <string_view>

namespace velmora {

// A command as the parser finds it and the help lists it.
struct CommandRule {
  std::string_view name;
  Command command;
  std::string_view operands;  // "PATH..."; empty: none
  std::string_view summary;   // one sentence or two, wrapped when printed
};

}  // namespace velmora
