/*
 * Writes text and raw bytes as JSON values, appending to `out`. Runs of plain ASCII are found
 * eight bytes at a time and copied whole; what stops a run is escaped or copied as one UTF-8
 * sequence. appendJsonBytes() picks between the string form and the base64 object, and the
 * object's "text" comes back through appendJsonString().
 */
#include "JsonText.h"

#include "CodePage.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmora {

namespace {

void appendEscaped(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: break;
  }
  // Four hex digits hold one UTF-16 unit, so `c` has to be below 0x10000; the callers pass ASCII
  // and the three line breaks, the largest U+2029.
  const char escape[] = {'\\', 'u', kHex[(c >> 12) & 15], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
  out.append(escape, sizeof escape);
}

// NEL and the two Unicode separators: some line-based readers end a line there.
bool isLineBreak(std::string_view sequence) {
  return sequence == "\xC2\x85" || sequence == "\xE2\x80\xA8" || sequence == "\xE2\x80\xA9";
}

void appendBase64(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // A short last group is filled with zero bits and its unused digits become '=': the one byte
    // 0x41 gives the group 0x410000 and "QQ==".
    const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
    unsigned group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= count ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
  }
}

// Whether any byte of `word` is below `limit` (at most 0x80), or equal to `byte`.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
// A byte under the limit borrows and sets its high bit (0x1F - 0x20 leaves 0xFF), and ~word drops
// bytes that had it already. A borrow can mark a higher neighbour too, but only when a lower byte
// did match, so the yes or no is right while the position is not.
std::uint64_t anyBelow(std::uint64_t word, unsigned limit) { return (word - kOnes * limit) & ~word & kHighBits; }
std::uint64_t anyEqual(std::uint64_t word, unsigned byte) { return anyBelow(word ^ (kOnes * byte), 1); }

bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// ASCII that goes out as it is: most text is all of it, so it is looked at eight bytes at a time
// and copied in one step.
std::size_t plainLength(std::string_view text) {
  std::size_t length = 0;
  for (std::uint64_t word = 0; text.size() - length >= sizeof word; length += sizeof word) {
    std::memcpy(&word, text.data() + length, sizeof word);
    // Only says that one of the eight needs care; the loop below finds which.
    if ((word & kHighBits) | anyBelow(word, 0x20) | anyEqual(word, '"') | anyEqual(word, '\\')) break;
  }
  while (length < text.size() && isPlain(static_cast<unsigned char>(text[length]))) ++length;
  return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  while (!utf8.empty()) {
    const std::size_t plain = plainLength(utf8);
    out.append(utf8.data(), plain);
    utf8.remove_prefix(plain);
    if (utf8.empty()) break;
    const auto c = static_cast<unsigned char>(utf8[0]);
    std::size_t step = 1;
    if (c < 0x80) {
      appendEscaped(out, c);
    } else {
      char32_t point = 0;
      step = Utf8::sequence(utf8, point);
      if (isLineBreak(utf8.substr(0, step)))
        appendEscaped(out, point);
      else
        out.append(utf8.substr(0, step));
    }
    utf8.remove_prefix(step);
  }
  out += '"';
}

void appendJsonBytes(std::string& out, std::string_view bytes, const CodePage* reading) {
  const std::size_t plain = plainLength(bytes);
  if (plain == bytes.size()) {
    out += '"';
    out.append(bytes);
    out += '"';
    return;
  }
  // The prefix is ASCII, so no sequence is split by checking from here.
  if (Utf8::isValid(bytes.substr(plain))) return appendJsonString(out, bytes);
  appendJsonBytesObject(out, bytes, reading);
}

void appendJsonBytesObject(std::string& out, std::string_view bytes, const CodePage* reading) {
  out.append("{\"bytes\":\"");
  appendBase64(out, bytes);
  out += '"';
  if (reading) {
    out.append(",\"text\":");
    appendJsonString(out, reading->toUtf8(bytes));
    out.append(",\"code_page\":");
    out.append(std::to_string(reading->number()));
  }
  out += '}';
}

}  // namespace velmora
