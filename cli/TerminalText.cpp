#include "TerminalText.h"

#include "Utf8.h"

namespace velmora {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Format characters that show as nothing: a name holding one could read as another name (a
// byte-order mark before "a.avi"). The joiners U+200C and U+200D are left out: scripts and emoji
// need them.
bool isInvisible(char32_t c) {
  return c == 0xAD || c == 0x200B || (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

enum class Quoting { None, Single, Dollar };

// Closes the current quoting and opens `wanted`, so the pieces join into one shell word.
void switchTo(std::string& out, Quoting& current, Quoting wanted) {
  // Going from Single to Dollar adds '$', then a quote: one closes the old piece, the rest opens
  // the new one.
  if (current == wanted) return;
  if (current != Quoting::None) out += '\'';
  if (wanted == Quoting::Single) out += '\'';
  if (wanted == Quoting::Dollar) out += "$'";
  current = wanted;
}

// The character or stray byte at the start of a text.
struct Character {
  std::size_t length;
  bool control;    // a terminal or a line-based reader would take it as a command or a line break
  bool invisible;  // shows as nothing, so a name holding it reads as another
  bool valid;      // UTF-8
};

Character nextCharacter(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  char32_t c = first;
  const std::size_t length = first < 0x80 ? 1 : Utf8::sequence(text, c);
  if (length == 0) return {1, first == 0x9B, false, false};
  return {length, isControl(c), isInvisible(c), true};
}

void appendEscaped(std::string& out, std::string_view bytes) {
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

bool isPlain(std::string_view name) {
  bool plain = !name.empty();
  for (std::string_view rest = name; plain && !rest.empty();) {
    const Character character = nextCharacter(rest);
    rest.remove_prefix(character.length);
    plain = character.valid && !character.control && !character.invisible;
  }
  return plain;
}

std::string quotedWhole(std::string_view name) {
  std::string out;
  Quoting quoting = Quoting::None;
  switchTo(out, quoting, Quoting::Single);  // an empty name still prints as ''
  while (!name.empty()) {
    const Character character = nextCharacter(name);
    const std::size_t length = character.length;
    const std::string_view piece = name.substr(0, length);
    if (character.control || character.invisible || !character.valid) {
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

}  // namespace

std::string TerminalText::quotedName(std::string_view name) { return isPlain(name) ? std::string(name) : quotedWhole(name); }

std::string TerminalText::quoted(std::string_view value) {
  if (value.size() <= kLongestEcho) return quotedWhole(value);
  // Cut at a character's start, so the last one shown is not turned into escapes.
  std::size_t cut = 0;
  while (cut < value.size()) {
    const std::size_t length = nextCharacter(value.substr(cut)).length;
    if (cut + length > kLongestEcho) break;
    cut += length;
  }
  return quotedWhole(value.substr(0, cut)) + "\u2026";
}

std::string TerminalText::safeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  while (!value.empty()) {
    const Character character = nextCharacter(value);
    const std::size_t length = character.length;
    if (character.control)
      out += '?';
    else
      out += value.substr(0, length);
    value.remove_prefix(length);
  }
  return out;
}

}  // namespace velmora
