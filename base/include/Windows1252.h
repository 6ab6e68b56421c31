#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The code page the Windows build writes tags in on Western systems, every byte mapped as the
// WHATWG encoding standard maps it (so every byte has a reading), on both systems alike.
class Windows1252 {
public:
  static char32_t codePoint(unsigned char byte);
  static std::string toUtf8(std::string_view bytes);
  // Empty when some character has no byte in the code page.
  static std::optional<std::string> fromUtf8(std::string_view utf8);
};

}  // namespace velmora
