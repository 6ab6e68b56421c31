#include "JsonText.h"

#include "OutputBuffer.h"

#include <cstddef>

namespace velmora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The bytes a lead byte starts and the range its second byte must fall in; length 0 for a
// byte that cannot start a sequence.
struct LeadRule {
  std::size_t length;
  unsigned char low, high;
};

LeadRule ruleFor(unsigned char lead) {
  if (inRange(lead, 0xC2, 0xDF)) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};  // no overlong forms
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (inRange(lead, 0xE1, 0xEF)) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  if (inRange(lead, 0xF1, 0xF3)) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

// How many leading bytes of `s` form one valid sequence (`valid` true), or the length of the
// maximal invalid subpart that one replacement character stands for (`valid` false).
std::size_t sequenceLength(std::string_view s, bool& valid) {
  const LeadRule rule = ruleFor(static_cast<unsigned char>(s[0]));
  std::size_t i = 1;
  for (; i < rule.length && i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (i == 1 ? !inRange(c, rule.low, rule.high) : !inRange(c, 0x80, 0xBF)) break;
  }
  valid = rule.length != 0 && i == rule.length;
  return i;
}

void appendEscaped(OutputBuffer& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: break;
  }
  const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
  out.append(std::string_view(escape, sizeof escape));
}

}  // namespace

void appendJsonString(OutputBuffer& out, std::string_view bytes) {
  out.append('"');
  while (!bytes.empty()) {
    const auto c = static_cast<unsigned char>(bytes[0]);
    std::size_t step = 1;
    if (c < 0x20 || c == '"' || c == '\\') {
      appendEscaped(out, c);
    } else if (c < 0x80) {
      out.append(static_cast<char>(c));
    } else {
      bool valid = false;
      step = sequenceLength(bytes, valid);
      out.append(valid ? bytes.substr(0, step) : kReplacement);
    }
    bytes.remove_prefix(step);
  }
  out.append('"');
}

}  // namespace velmora
