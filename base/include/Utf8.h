#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Well-formed UTF-8 as the Unicode standard defines it: no overlong forms, no surrogates, nothing
// past U+10FFFF.
class Utf8 {
public:
  static bool isValid(std::string_view bytes);
  // Length of the well-formed sequence that starts `bytes` (not empty), with its code point in
  // `c`; 0 when the first byte starts none.
  static std::size_t sequence(std::string_view bytes, char32_t& c);
  // The UTF-8 form of one code point.
  static void append(std::string& out, char32_t c);
};

}  // namespace velmora
