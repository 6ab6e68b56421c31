#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The code page the Windows build writes tags in on Western systems, every byte mapped as the
// WHATWG encoding standard maps it (so every byte has a reading). The editor's text services and
// the companion's JSON share this one definition.
class Windows1252 {
public:
  static char32_t codePoint(unsigned char byte);
  static std::string toUtf8(std::string_view bytes);
  // Empty when some character has no byte in the code page.
  static std::optional<std::string> fromUtf8(std::string_view utf8);
  static bool isValidUtf8(std::string_view bytes);
  // Length of the well-formed UTF-8 sequence that starts `bytes` (not empty), with its code point
  // in `c`; 0 when the first byte starts none.
  static std::size_t utf8Sequence(std::string_view bytes, char32_t& c);
  // The UTF-8 form of one code point.
  static void appendUtf8(std::string& out, char32_t c);
  // Narrow text as our services read it: the bytes themselves when they are valid UTF-8,
  // otherwise their Windows-1252 reading.
  static std::string narrowToUtf8(std::string_view bytes);
};

}  // namespace velmora
