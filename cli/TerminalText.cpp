#include "TerminalText.h"

#include "Utf8.h"

namespace velmora {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

enum class Quoting { None, Single, Dollar };

// Closes the current quoting and opens `wanted`, so the pieces join into one shell word.
void switchTo(std::string& out, Quoting& current, Quoting wanted) {
  if (current == wanted) return;
  if (current != Quoting::None) out += '\'';
  if (wanted == Quoting::Single) out += '\'';
  if (wanted == Quoting::Dollar) out += "$'";
  current = wanted;
}

}  // namespace

std::size_t TerminalText::nextCharacter(std::string_view text, bool& unsafe, bool& validUtf8) {
  const auto first = static_cast<unsigned char>(text[0]);
  char32_t c = first;
  const std::size_t length = first < 0x80 ? 1 : Utf8::sequence(text, c);
  validUtf8 = length != 0;
  unsafe = validUtf8 ? isControl(c) : first == 0x9B;
  return validUtf8 ? length : 1;
}

void TerminalText::appendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kNamed[] = "abtnvfr";  // 7 to 13
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    out += '\\';
    if (b >= 7 && b <= 13) {
      out += kNamed[b - 7];
    } else {
      out += static_cast<char>('0' + (b >> 6));
      out += static_cast<char>('0' + ((b >> 3) & 7));
      out += static_cast<char>('0' + (b & 7));
    }
  }
}

bool TerminalText::isPlain(std::string_view name) {
  bool unsafe = false, valid = true, plain = !name.empty();
  for (std::string_view rest = name; plain && !rest.empty();) {
    rest.remove_prefix(nextCharacter(rest, unsafe, valid));
    plain = valid && !unsafe;
  }
  return plain;
}

std::string TerminalText::quotedName(std::string_view name) { return isPlain(name) ? std::string(name) : quotedWhole(name); }

std::string TerminalText::quoted(std::string_view value) {
  if (value.size() <= kLongestEcho) return quotedWhole(value);
  // Cut at a character's start, so the last one shown is not turned into escapes.
  std::size_t cut = 0;
  bool unsafe = false, valid = true;
  while (cut < value.size()) {
    const std::size_t length = nextCharacter(value.substr(cut), unsafe, valid);
    if (cut + length > kLongestEcho) break;
    cut += length;
  }
  return quotedWhole(value.substr(0, cut)) + "\u2026";
}

std::string TerminalText::quotedWhole(std::string_view name) {
  bool unsafe = false, valid = true;
  std::string out;
  Quoting quoting = Quoting::None;
  switchTo(out, quoting, Quoting::Single);  // an empty name still prints as ''
  while (!name.empty()) {
    const std::size_t length = nextCharacter(name, unsafe, valid);
    const std::string_view piece = name.substr(0, length);
    if (unsafe || !valid) {
      switchTo(out, quoting, Quoting::Dollar);
      appendEscaped(out, piece);
    } else if (piece == "'") {
      switchTo(out, quoting, Quoting::None);
      out += "\\'";
    } else {
      switchTo(out, quoting, Quoting::Single);
      out += piece;
    }
    name.remove_prefix(length);
  }
  switchTo(out, quoting, Quoting::None);
  return out.starts_with("''") && out.size() > 2 ? out.substr(2) : out;
}

std::string TerminalText::safeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  bool unsafe = false, valid = true;
  while (!value.empty()) {
    const std::size_t length = nextCharacter(value, unsafe, valid);
    if (unsafe)
      out += '?';
    else
      out += value.substr(0, length);
    value.remove_prefix(length);
  }
  return out;
}

}  // namespace velmora
