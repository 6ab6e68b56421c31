/*
 * Parses one line of JSON by recursive descent into a list of names and typed values. The reading
 * methods share m_rest and take what they have read off its front, so each starts where the one
 * before it stopped. parse() runs object(), which reads a name with string() and leaves the rest
 * to value(); that picks a reader by the first character, and a nested object comes back through
 * bytesObject() to object(). The first failure sets m_error, and the false it returns ends the
 * whole parse.
 */
#include "JsonLineParser.h"

#include "TerminalText.h"
#include "Utf8.h"

#include <unordered_set>

namespace velmora {

namespace {

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// Standard base64 with its padding; false for anything else.
bool decodeBase64(std::string_view text, std::string& out) {
  if (text.size() % 4 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    // Only the last four characters may be padded: an '=' anywhere else reaches base64Digit() and
    // gives -1. "AB=C" counts one '=' here too, but k = 2 is still read as a digit and fails.
    const std::size_t padding = i + 4 == text.size() ? std::size_t{text[i + 3] == '='} + std::size_t{text[i + 2] == '='} : 0;
    unsigned group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int digit = k >= 4 - padding ? 0 : base64Digit(text[i + k]);
      if (digit < 0) return false;
      group = group << 6 | static_cast<unsigned>(digit);
    }
    // Padding of n leaves 3 - n bytes: "TQ==" gives the group 0x4D0000, of which only the top
    // byte, 'M', is kept.
    for (std::size_t k = 0; k < 3 - padding; ++k) out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
  }
  return true;
}

}  // namespace

// After a failure `members` may hold what was read before the error, so it counts only when the
// result is true.
bool JsonLineParser::parse(std::string_view line, Members& members, std::string& error) {
  JsonLineParser parser(line);
  members.clear();
  if (parser.object(members)) {
    parser.skipSpace();
    if (parser.m_rest.empty()) return true;
    parser.fail("the end of the line after the object");
  }
  error = parser.m_error;
  return false;
}

// Keeps the first message, the one nearest the cause, and returns false so that callers can write
// `... || fail(...)`.
bool JsonLineParser::fail(const char* what) {
  if (m_error.empty()) m_error = std::string("expected ") + what;
  return false;
}

void JsonLineParser::skipSpace() {
  while (!m_rest.empty() && (m_rest[0] == ' ' || m_rest[0] == '\t' || m_rest[0] == '\r')) m_rest.remove_prefix(1);
}

// A miss records no error and takes nothing but spaces, so this also serves to try for an optional
// character.
bool JsonLineParser::expect(char c) {
  skipSpace();
  if (m_rest.empty() || m_rest[0] != c) return false;
  m_rest.remove_prefix(1);
  return true;
}

// Records nest one level at most ({"bytes": ...}); a deeper line is refused before it can use up
// the stack.
bool JsonLineParser::object(Members& members) {
  if (!expect('{')) return fail("'{' to start an object");
  // The record is depth 1 and {"bytes": ...} in it depth 2; a third '{' is refused before its
  // members are read.
  if (++m_depth > kMaxDepth) return fail("no object nested more than one level deep");
  if (expect('}')) return leave();
  // A comma must lead to another member: in {"a":1,} string() meets the '}' and fails.
  do {
    std::pair<std::string, Value> member{"", {Value::Kind::Literal, ""}};
    // string() skips no spaces itself, so they have to go first.
    skipSpace();
    if (!string(member.first) || !(expect(':') || fail("':' after a name")) || !value(member.second)) return false;
    members.push_back(std::move(member));
  } while (expect(','));
  return (expect('}') || fail("',' or '}' after a member")) && namesDiffer(members) && leave();
}

// Once the object is whole its names stay where they are, so a set of views finds a repeated one
// in one pass.
bool JsonLineParser::namesDiffer(const Members& members) {
  std::unordered_set<std::string_view> names(members.size());
  for (const auto& [name, unused] : members)
    if (!names.insert(name).second) return fail(("one member named " + TerminalText::quoted(name)).c_str());
  return true;
}

bool JsonLineParser::leave() {
  --m_depth;
  return true;
}

bool JsonLineParser::value(Value& value) {
  skipSpace();
  if (m_rest.empty()) return fail("a value");
  const char c = m_rest[0];
  if (c == '"') {
    value.kind = Value::Kind::String;
    return string(value.text);
  }
  if (c == '{') return bytesObject(value);
  if (c == '-' || (c >= '0' && c <= '9')) {
    value.kind = Value::Kind::Number;
    return number(value.text);
  }
  value.kind = Value::Kind::Literal;
  return literal(value.text);
}

// {"bytes": base64} with an optional "text" and "code_page", which only show the bytes and are
// not read.
bool JsonLineParser::bytesObject(Value& value) {
  Members members;
  if (!object(members)) return false;
  value.kind = Value::Kind::Bytes;
  bool haveBytes = false;
  for (const auto& [name, member] : members) {
    // A "bytes" that is no string or not valid base64 falls through to the next test, which
    // refuses it along with unknown names.
    if (name == "bytes" && member.kind == Value::Kind::String && decodeBase64(member.text, value.text))
      haveBytes = true;
    else if (name != "text" && name != "code_page")
      return fail("an object of only \"bytes\" (base64), \"text\" and \"code_page\"");
  }
  return haveBytes || fail("\"bytes\" (base64) in the object");
}

bool JsonLineParser::string(std::string& out) {
  if (m_rest.empty() || m_rest[0] != '"') return fail("a string");
  m_rest.remove_prefix(1);
  out.clear();
  // Stops at the closing quote or at the end of the line; the expect() after the loop tells the
  // two apart.
  while (!m_rest.empty() && m_rest[0] != '"') {
    const auto c = static_cast<unsigned char>(m_rest[0]);
    if (c < 0x20) return fail("no control character inside a string");
    if (c == '\\') {
      m_rest.remove_prefix(1);
      if (!escape(out)) return false;
      continue;
    }
    char32_t point = 0;
    const std::size_t length = c < 0x80 ? 1 : Utf8::sequence(m_rest, point);
    if (length == 0) return fail("UTF-8 text in a string (other bytes go in {\"bytes\": ...})");
    out.append(m_rest.substr(0, length));
    m_rest.remove_prefix(length);
  }
  return expect('"') || fail("'\"' to end a string");
}

bool JsonLineParser::escape(std::string& out) {
  if (m_rest.empty()) return fail("an escape after '\\'");
  const char c = m_rest[0];
  m_rest.remove_prefix(1);
  static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
  // The two strings pair up by position: 'n' is at 5 in kFrom, and the line feed at 5 in kTo.
  if (const std::size_t simple = kFrom.find(c); simple != std::string_view::npos) {
    out += kTo[simple];
    return true;
  }
  unsigned code = 0;
  if (c != 'u' || !hexQuad(code)) return fail("a known escape");
  if (code >= 0xDC00 && code <= 0xDFFF) return fail("a high surrogate before a low one");
  if (code >= 0xD800 && code <= 0xDBFF) {
    unsigned low = 0;
    if (!m_rest.starts_with("\\u")) return fail("a low surrogate after a high one");
    m_rest.remove_prefix(2);
    if (!hexQuad(low) || low < 0xDC00 || low > 0xDFFF) return fail("a low surrogate after a high one");
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  Utf8::append(out, code);
  return true;
}

// Takes the four characters only when all are hex digits; "00e9" gives 0xE9.
bool JsonLineParser::hexQuad(unsigned& code) {
  if (m_rest.size() < 4) return false;
  code = 0;
  for (int i = 0; i < 4; ++i) {
    const char h = m_rest[static_cast<std::size_t>(i)];
    const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
    if (digit < 0) return false;
    code = code << 4 | static_cast<unsigned>(digit);
  }
  m_rest.remove_prefix(4);
  return true;
}

// Whole numbers only: genre and rating are list positions.
bool JsonLineParser::number(std::string& out) {
  // value() comes here only with a '-' or a digit in front, so m_rest[0] exists.
  const std::size_t sign = m_rest[0] == '-' ? 1 : 0;
  std::size_t end = sign;
  while (end < m_rest.size() && m_rest[end] >= '0' && m_rest[end] <= '9') ++end;
  if (end == sign) return fail("digits in a number");
  // Without this test 1.5 would end at the '.' and be reported as a missing ',' or '}'.
  if (end < m_rest.size() && (m_rest[end] == '.' || m_rest[end] == 'e' || m_rest[end] == 'E'))
    return fail("a whole number");
  // The digits stay text, so a long number cannot overflow here.
  out.assign(m_rest.substr(0, end));
  m_rest.remove_prefix(end);
  return true;
}

// Matches the start only: "trueish" gives true, and object() then refuses the "ish" where it wants
// ',' or '}'.
bool JsonLineParser::literal(std::string& out) {
  for (const std::string_view word : {"true", "false", "null"}) {
    if (!m_rest.starts_with(word)) continue;
    out.assign(word);
    m_rest.remove_prefix(word.size());
    return true;
  }
  return fail("a string, a number, an object, true, false or null");
}

}  // namespace velmora
