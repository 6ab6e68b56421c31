/*
 * Converts between Windows-1252 and UTF-8 through one table, indexed directly when reading bytes
 * and searched when writing them. Reading always succeeds; writing gives up on the whole text at
 * the first malformed sequence or character without a byte.
 */
#include "Windows1252.h"

#include "Utf8.h"

#include <array>

namespace velmora {
namespace {

// 0x80-0x9F are the only bytes that do not read as the code point of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<unsigned char> byteFor(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    return static_cast<unsigned char>(c);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) {
      // The table index is the byte's offset from 0x80: U+20AC at index 0 gives 0x80, U+0178 at
      // index 31 gives 0x9F.
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace

char32_t Windows1252::codePoint(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : byte;
}

std::string Windows1252::toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) {
    Utf8::append(out, codePoint(static_cast<unsigned char>(b)));
  }
  return out;
}

std::optional<std::string> Windows1252::fromUtf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t n = Utf8::sequence(utf8, c);
    // With n at 0 the code point is meaningless, so it is not looked up.
    const auto byte = n == 0 ? std::nullopt : byteFor(c);
    if (!byte) {
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    utf8.remove_prefix(n);
  }
  return out;
}

}  // namespace velmora
