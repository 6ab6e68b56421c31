/*
 * Turns a name into its printable, shell-quoted form by handing it to TerminalText, and supplies
 * the fixed sentence that describes this quoting.
 */
#include "ShownName.h"

#include "TerminalText.h"

namespace velmora {

std::string ShownName::of(std::string_view name) { return TerminalText::quotedName(name); }

const char* ShownName::explained() {
  return "Names holding control characters, characters that show as nothing (a byte-order mark) or bytes "
         "that are not UTF-8 are printed quoted as a shell "
         "would take them back ('a'$'\\n''b'), as GNU ls quotes them; controls in field values print as '?'.";
}

}  // namespace velmora
