/*
 * Passes names through unchanged for display and supplies the sentence that tells users why.
 */
#include "ShownName.h"

namespace velmora {

std::string ShownName::of(std::string_view name) { return std::string(name); }

const char* ShownName::explained() {
  return "Names are printed as they are: Windows names hold no control characters, and cmd.exe and "
         "PowerShell could not read a shell's quoting back. Controls in field values print as '?'.";
}

}  // namespace velmora
