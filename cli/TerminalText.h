#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Text for a terminal that cannot drive it: names quoted so they paste back into a shell, field
// values with their controls replaced.
namespace TerminalText {

// A name as GNU coreutils quotes it ('a'$'\n''b', $'\033', '' for an empty one) when it holds a
// control character, a line or paragraph separator, an invisible character such as a byte-order
// mark, or bytes that are not UTF-8; else as it is.
std::string quotedName(std::string_view name);
// A value from a record or the command line, echoed in a message: always quoted, in the same
// form ('Polka', 'it'\''s', $'\033'']0;x'), so it cannot drive the terminal. A value longer
// than kLongestEcho bytes is cut there, with an ellipsis after the quotes.
std::string quoted(std::string_view value);
inline constexpr std::size_t kLongestEcho = 80;
// Each C0 or C1 control, a raw 0x9B byte and U+2028/U+2029 become '?'.
std::string safeValue(std::string_view value);

}  // namespace TerminalText

}  // namespace velmora
