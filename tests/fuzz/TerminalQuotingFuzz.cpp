// Any bytes as a name or a value: what the quoting prints holds no control character, and bash's
// rules for the forms it writes ('...', $'...', \') turn it back into the original bytes.
#include "FuzzSupport.h"
#include "TerminalText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using velmora::fuzz::holdsNoControls;
using velmora::fuzz::require;

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// One escape inside $'...' at the start of `rest` (after its backslash); false for any other.
bool unescape(std::string_view& rest, std::string& out) {
  static constexpr std::string_view kNamed = "abtnvfr";  // 7 to 13
  const char c = rest[0];
  if (const std::size_t named = kNamed.find(c); named != std::string_view::npos) {
    out += static_cast<char>(7 + named);
    rest.remove_prefix(1);
  } else if (c == '\\' || c == '\'') {
    out += c;
    rest.remove_prefix(1);
  } else if (isOctal(c)) {
    int value = 0;
    std::size_t digits = 0;
    for (; digits < 3 && digits < rest.size() && isOctal(rest[digits]); ++digits) value = value * 8 + (rest[digits] - '0');
    out += static_cast<char>(value);
    rest.remove_prefix(digits);
  } else {
    return false;
  }
  return true;
}

bool decodeDollarQuoted(std::string_view& rest, std::string& out) {
  while (!rest.empty() && rest[0] != '\'') {
    const char c = rest[0];
    rest.remove_prefix(1);
    if (c != '\\') {
      out += c;
    } else if (rest.empty() || !unescape(rest, out)) {
      return false;
    }
  }
  if (rest.empty()) return false;
  rest.remove_prefix(1);
  return true;
}

// One shell word as bash reads it; false when it holds anything outside the three forms, which
// a shell could split or expand.
bool decodeShellWord(std::string_view word, std::string& out) {
  while (!word.empty()) {
    if (word.starts_with("$'")) {
      word.remove_prefix(2);
      if (!decodeDollarQuoted(word, out)) return false;
    } else if (word[0] == '\'') {
      const std::size_t end = word.find('\'', 1);
      if (end == std::string_view::npos) return false;
      out += word.substr(1, end - 1);
      word.remove_prefix(end + 1);
    } else if (word.starts_with("\\'")) {
      out += '\'';
      word.remove_prefix(2);
    } else {
      return false;
    }
  }
  return true;
}

// What the shell reads back of a quoted text, which must be safe for a terminal.
std::string decodedQuoting(std::string_view quoted) {
  std::string decoded;
  require(holdsNoControls(quoted) && velmora::fuzz::isValidUtf8(quoted), "quoted text is safe for a terminal");
  require(decodeShellWord(quoted, decoded), "quoted text is one shell word");
  return decoded;
}

void checkQuoted(std::string_view quoted, std::string_view original) {
  require(decodedQuoting(quoted) == original, "the shell reads back the original bytes");
}

// A value echoed in a message: whole up to kLongestEcho bytes; a longer one is its start, cut
// where a character starts (so at most three bytes short), then an ellipsis after the quotes.
void checkEchoed(std::string_view value) {
  constexpr std::size_t kMost = velmora::TerminalText::kLongestEcho;
  constexpr std::string_view kEllipsis = "\u2026";
  const std::string echoed = velmora::TerminalText::quoted(value);
  if (value.size() <= kMost) return checkQuoted(echoed, value);
  require(echoed.ends_with(kEllipsis), "a long value is cut with an ellipsis");
  const std::string shown = decodedQuoting(std::string_view(echoed).substr(0, echoed.size() - kEllipsis.size()));
  require(shown.size() <= kMost && shown.size() + 3 >= kMost && value.starts_with(shown),
          "a long value shows its start, cut at a character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  require(holdsNoControls(velmora::TerminalText::safeValue(bytes)), "a safe value holds no control");
  if (bytes.find('\0') != std::string_view::npos) return 0;  // no name holds one, and bash ends a word there
  checkEchoed(bytes);
  const std::string name = velmora::TerminalText::quotedName(bytes);
  if (name == bytes)
    require(!bytes.empty() && holdsNoControls(name) && velmora::fuzz::isValidUtf8(name), "a name left bare is plain");
  else
    checkQuoted(name, bytes);
  return 0;
}
