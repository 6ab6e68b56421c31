#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The system's own conversions between a legacy Windows code page and UTF-8: iconv on Linux,
// MultiByteToWideChar and WideCharToMultiByte on Windows (posix/, windows/).
class LegacyText {
public:
  // What the system cannot read becomes U+FFFD, one per byte, and the reading goes on.
  static std::string toUtf8(unsigned codePage, std::string_view bytes);
  // Empty when some character has no bytes in the code page.
  static std::optional<std::string> fromUtf8(unsigned codePage, std::string_view utf8);
};

}  // namespace velmora
