#pragma once

#include "Invocation.h"
#include "OptionRule.h"

#include <string>

namespace velmora {

// Turns the arguments into an Invocation; a usage error comes back as a message. Long options
// take "--name value" and "--name=value", short ones "-m value" and "-mvalue" and come in
// clusters ("-nk"); "--" ends the options.
class CommandLine {
public:
  static bool parse(int argc, char** argv, Invocation& invocation, std::string& error);

private:
  static bool parseCommand(const char* name, Invocation& invocation, std::string& error);
  static bool parseLong(const std::string& arg, char**& next, char** end, Invocation& invocation,
                        std::string& error);
  static const OptionRule* findLong(Command command, const std::string& name, std::string& error);
  static bool parseShort(const std::string& arg, char**& next, char** end, Invocation& invocation,
                         std::string& error);
  static bool checkOperands(const Invocation& invocation, std::string& error);
  static bool checkSet(const Invocation& invocation, std::string& error);
  static bool checkValues(const Invocation& invocation, std::string& error);
};

}  // namespace velmora
