#include "JsonRecordParser.h"

#include "TerminalText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace velmora {

namespace {

using Json = nlohmann::json;
using Value = JsonRecordParser::Value;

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
    const std::size_t padding = i + 4 == text.size() ? std::size_t{text[i + 3] == '='} + std::size_t{text[i + 2] == '='} : 0;
    unsigned group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int digit = k >= 4 - padding ? 0 : base64Digit(text[i + k]);
      if (digit < 0) return false;
      group = group << 6 | static_cast<unsigned>(digit);
    }
    for (std::size_t k = 0; k < 3 - padding; ++k) out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
  }
  return true;
}

// The library's words for a syntax error, without the text it last read (which can be long and
// is the user's own) and without its position, which the caller gives as a line.
std::string syntaxReason(const std::string& what) {
  std::string reason = what.substr(std::min(what.find("- "), what.size() - 2) + 2);
  const std::size_t lastRead = reason.find("; last read:");
  if (lastRead != std::string::npos) {
    const std::size_t expected = reason.find("; expected", lastRead);
    reason.erase(lastRead, expected == std::string::npos ? std::string::npos : expected - lastRead);
  }
  return "invalid JSON: " + reason;
}

// Receives the record's parts from the library in order. The record is an object at depth 1; an
// object in it ({"bytes": ...}) is at depth 2, and nothing goes deeper.
class RecordBuilder : public nlohmann::json_sax<Json> {
public:
  explicit RecordBuilder(JsonRecordParser::Members& members) : m_members(members) {}

  std::string error;
  std::size_t errorByte = 0;

  bool null() override { return scalar(Value::Kind::Literal, "null"); }
  bool boolean(bool value) override { return scalar(Value::Kind::Literal, value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return scalar(Value::Kind::Number, std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(Value::Kind::Number, std::to_string(value)); }
  // Genre and rating are list positions: whole numbers only, kept as their digits however long.
  bool number_float(number_float_t, const string_t& text) override {
    const bool whole = std::all_of(text.begin() + (text.starts_with('-') ? 1 : 0), text.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
    return whole ? scalar(Value::Kind::Number, text) : fail("expected a whole number");
  }
  bool string(string_t& value) override { return scalar(Value::Kind::String, std::move(value)); }
  bool binary(binary_t&) override { return fail("expected no binary value"); }
  bool start_object(std::size_t) override;
  bool key(string_t& name) override;
  bool end_object() override;
  bool start_array(std::size_t) override { return fail("expected a string, a number, an object, true, false or null"); }
  bool end_array() override { return false; }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& problem) override {
    errorByte = byte;
    return fail(syntaxReason(problem.what()));
  }

private:
  bool scalar(Value::Kind kind, std::string text);
  bool fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }
  bool bytesObjectEnds();

  JsonRecordParser::Members& m_members;
  JsonRecordParser::Members m_inner;  // the members of a {"bytes": ...} being read
  std::unordered_set<std::string> m_names, m_innerNames;
  std::string m_key, m_outerKey;
  int m_depth = 0;
};

bool RecordBuilder::start_object(std::size_t) {
  if (++m_depth > 2) return fail("expected no object nested more than one level deep");
  m_outerKey = m_key;
  m_inner.clear();
  m_innerNames.clear();
  return true;
}

bool RecordBuilder::key(string_t& name) {
  if (!(m_depth == 1 ? m_names : m_innerNames).insert(name).second)
    return fail("expected one member named " + TerminalText::quoted(name));
  m_key = std::move(name);
  return true;
}

bool RecordBuilder::end_object() {
  --m_depth;
  return m_depth != 1 || bytesObjectEnds();
}

bool RecordBuilder::scalar(Value::Kind kind, std::string text) {
  (m_depth == 1 ? m_members : m_inner).push_back({m_key, Value{kind, std::move(text)}});
  return true;
}

// {"bytes": base64} with an optional "text" and "code_page", which only show the bytes and are
// not read.
bool RecordBuilder::bytesObjectEnds() {
  Value bytes{Value::Kind::Bytes, ""};
  bool haveBytes = false;
  for (const auto& [name, member] : m_inner) {
    if (name == "bytes" && member.kind == Value::Kind::String && decodeBase64(member.text, bytes.text))
      haveBytes = true;
    else if (name != "text" && name != "code_page")
      return fail("expected an object of only \"bytes\" (base64), \"text\" and \"code_page\"");
  }
  if (!haveBytes) return fail("expected \"bytes\" (base64) in the object");
  m_members.push_back({m_outerKey, std::move(bytes)});
  return true;
}

}  // namespace

Expected<JsonRecordParser::Members> JsonRecordParser::parse(std::string_view record, std::size_t firstLine) {
  Members members;
  RecordBuilder builder(members);
  if (Json::sax_parse(record, &builder, Json::input_format_t::json, true)) return members;
  std::string error = std::move(builder.error);
  // A record cut short ends in the space before the next one: the error is where its text ends.
  auto before = record.substr(0, std::min(builder.errorByte, record.size()));
  before = before.substr(0, before.find_last_not_of(" \t\r\n") + 1);
  const auto line = firstLine + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  if (line != firstLine) error += " (line " + std::to_string(line) + ")";
  return Unexpected{std::move(error)};
}

}  // namespace velmora
