/*
 * Converts text between Windows-1252 bytes and UTF-8, and checks whether bytes are UTF-8. Both
 * directions pass through a code point: a byte is looked up and then encoded, while UTF-8 is
 * decoded one sequence at a time and then matched to a byte. Checking and converting from UTF-8
 * share one strict decoder, so they agree on what is well formed. Nothing is kept between calls.
 */
#include "Windows1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora {
namespace {

// 0x80-0x9F are the only bytes that do not read as the code point of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the well-formed UTF-8 sequence at the start of s, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t sequenceLength(std::string_view s, char32_t& c)
{
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  struct Lead {
    unsigned char mask, bits;
    std::size_t length;
    char32_t minimum;
  };
  static constexpr std::array<Lead, 3> kLeads{{{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}}};
  const Lead* lead = nullptr;
  for (const Lead& l : kLeads) {
    if ((b0 & l.mask) == l.bits) {
      lead = &l;
    }
  }
  // A stray continuation byte (0x80-0xBF) or a byte from 0xF8 up matches no row.
  if (lead == nullptr) {
    return 0;
  }
  const std::size_t n = lead->length;
  const char32_t minimum = lead->minimum;
  // The inverted mask leaves the lead's payload bits: 0xC3 gives 3, and a following 0xA9 makes (3
  // << 6) | 0x29 = 0xE9.
  c = b0 & static_cast<unsigned char>(~lead->mask);
  if (s.size() < n) {
    return 0;
  }
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) {
      return 0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  // The minimum catches overlong forms: 0xC0 0x80 decodes to 0, below 0x80, and is refused.
  return (c < minimum || c > 0x10FFFF || surrogate) ? 0 : n;
}

// Bytes below 0x80 at the start of s, eight at a time: most tags and names are all ASCII.
std::size_t asciiLength(std::string_view s)
{
  std::size_t length = 0;
  for (std::uint64_t word = 0; s.size() - length >= sizeof word; length += sizeof word) {
    std::memcpy(&word, s.data() + length, sizeof word);
    // Tests the top bit of eight bytes at once, whatever the byte order; the loop below then finds
    // the exact byte within this word.
    if (word & 0x8080808080808080u) {
      break;
    }
  }
  while (length < s.size() && static_cast<unsigned char>(s[length]) < 0x80) {
    ++length;
  }
  return length;
}

// U+20AC sits at index 0 and gives 0x80. Code points U+0080-U+009F must go through the table too:
// U+0081 is listed, but U+0080 is not and has no byte.
std::optional<unsigned char> byteFor(char32_t c)
{
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    return static_cast<unsigned char>(c);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace

char32_t Windows1252::codePoint(unsigned char byte)
{
  return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : byte;
}

std::string Windows1252::toUtf8(std::string_view bytes)
{
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) {
    appendUtf8(out, codePoint(static_cast<unsigned char>(b)));
  }
  return out;
}

std::optional<std::string> Windows1252::fromUtf8(std::string_view utf8)
{
  std::string out;
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t n = sequenceLength(utf8, c);
    // The length is tested first because a failed decode can leave a partial value in c: a lone
    // 0xC3 leaves 3, which would pass as a real character.
    const auto byte = n == 0 ? std::nullopt : byteFor(c);
    if (!byte) {
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    utf8.remove_prefix(n);
  }
  return out;
}

bool Windows1252::isValidUtf8(std::string_view bytes)
{
  while (!bytes.empty()) {
    bytes.remove_prefix(asciiLength(bytes));
    // The decoder reads the first byte unconditionally, so text that was ASCII to its end must
    // stop here.
    if (bytes.empty()) {
      return true;
    }
    char32_t c = 0;
    const std::size_t n = sequenceLength(bytes, c);
    if (n == 0) {
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}

std::size_t Windows1252::utf8Sequence(std::string_view bytes, char32_t& c) { return sequenceLength(bytes, c); }

std::string Windows1252::narrowToUtf8(std::string_view bytes)
{
  // The choice covers the whole text: one malformed byte makes valid sequences elsewhere read as
  // Windows-1252 too.
  return isValidUtf8(bytes) ? std::string(bytes) : toUtf8(bytes);
}

void Windows1252::appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes 0xE2 0x82 0xAC: its top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace velmora
