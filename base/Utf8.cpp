/*
 * Checks, decodes and encodes UTF-8. Validation skips ASCII runs in bulk and passes whatever
 * follows to the decoder, whose 0 means malformed. Encoding is the reverse step and expects a
 * valid code point.
 */
#include "Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora {
namespace {

// Bytes below 0x80 at the start of s, eight at a time: most tags and names are all ASCII.
std::size_t asciiLength(std::string_view s) {
  std::size_t length = 0;
  for (std::uint64_t word = 0; s.size() - length >= sizeof word; length += sizeof word) {
    // Copying avoids an unaligned read, since the text may start at any address.
    std::memcpy(&word, s.data() + length, sizeof word);
    // The mask tests the top bit of all eight bytes, in either byte order; the loop below then
    // finds the exact byte.
    if (word & 0x8080808080808080u) {
      break;
    }
  }
  while (length < s.size() && static_cast<unsigned char>(s[length]) < 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

std::size_t Utf8::sequence(std::string_view s, char32_t& c) {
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
  // Continuation bytes (0x80-0xBF) and 0xF8-0xFF match no row, so they cannot start a sequence.
  static constexpr std::array<Lead, 3> kLeads{{{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}}};
  const Lead* lead = nullptr;
  for (const Lead& l : kLeads) {
    if ((b0 & l.mask) == l.bits) {
      lead = &l;
    }
  }
  if (lead == nullptr) {
    return 0;
  }
  const std::size_t n = lead->length;
  const char32_t minimum = lead->minimum;
  // Keeps the lead's payload bits. For E2 82 AC that is 0x02, then 0x82, then 0x20AC as each later
  // byte adds six bits.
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
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. On failure `c` may hold a
  // partial value.
  return (c < minimum || c > 0x10FFFF || surrogate) ? 0 : n;
}

bool Utf8::isValid(std::string_view bytes) {
  while (!bytes.empty()) {
    bytes.remove_prefix(asciiLength(bytes));
    if (bytes.empty()) {
      return true;
    }
    char32_t c = 0;
    const std::size_t n = sequence(bytes, c);
    if (n == 0) {
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}

void Utf8::append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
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
