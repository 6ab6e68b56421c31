#pragma once

#include "FieldEdits.h"

#include <string>
#include <vector>

namespace velmora {

enum class Command { Help, Version, Show, Set, Remove, Genres, Ratings };

struct Invocation {
  Command command = Command::Help;
  bool json = false;
  bool keepTime = false;
  FieldEdits edits;
  std::vector<const char*> paths;
};

// Turns the arguments into an Invocation; a usage error comes back as a message.
class CommandLine {
public:
  static bool parse(int argc, char** argv, Invocation& invocation, std::string& error);

private:
  static bool parseCommand(const char* name, Invocation& invocation, std::string& error);
  static bool parseOption(const std::string& arg, char**& next, char** end, Invocation& invocation,
                          std::string& error);
  static bool checkOperands(const Invocation& invocation, std::string& error);
};

}  // namespace velmora
