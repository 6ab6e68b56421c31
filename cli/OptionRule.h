#pragma once

#include "Expected.h"
#include "Invocation.h"

#include <string>

namespace velmora {

struct TagField;

// An option as the parser takes it and the help describes it.
struct OptionRule {
  std::string name;  // without the dashes
  char letter;       // its short form; 0 for none
  unsigned commands;  // a bit per Command that takes it
  std::string value;  // what the help calls its value; empty: takes none
  std::string help;
  Expected<void> (*take)(const OptionRule& rule, const std::string& value, Invocation& invocation);
  const TagField* field = nullptr;  // set's options for the fields
};

}  // namespace velmora
