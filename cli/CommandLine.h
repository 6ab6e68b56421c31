#pragma once

#include "Expected.h"
#include "Invocation.h"
#include "OptionRule.h"

#include <string>

namespace velmora {

// Turns the arguments into an Invocation, or a usage error's message. Long options
// take "--name value" and "--name=value", short ones "-m value" and "-mvalue" and come in
// clusters ("-nk"); "--" ends the options.
class CommandLine {
public:
  static Expected<Invocation> parse(int argc, char** argv);

private:
  static Expected<void> parseCommand(const char* name, Invocation& invocation);
  static Expected<void> parseLong(const std::string& arg, char**& next, char** end, Invocation& invocation);
  static Expected<const OptionRule*> findLong(Command command, const std::string& name);
  static Expected<void> parseShort(const std::string& arg, char**& next, char** end, Invocation& invocation);
  static Expected<void> checkOperands(const Invocation& invocation);
  static Expected<void> checkSet(const Invocation& invocation);
  static Expected<void> checkValues(const Invocation& invocation);
};

}  // namespace velmora
