#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Parses one JSON object of flat members, as `show --json` writes them: strings, numbers, true,
// false, null, and {"bytes": base64, "text": ...} for bytes that are not UTF-8.
class JsonLineParser {
public:
  struct Value {
    enum class Kind { String, Number, Literal, Bytes } kind;
    std::string text;  // the string's or the bytes' exact bytes, the number's digits, the literal
  };
  using Members = std::vector<std::pair<std::string, Value>>;

  // False with `error` saying what was expected where.
  static bool parse(std::string_view line, Members& members, std::string& error);

private:
  explicit JsonLineParser(std::string_view line) : m_rest(line) {}

  static constexpr int kMaxDepth = 2;  // a record and a {"bytes": ...} in it

  bool object(Members& members);
  bool leave();
  bool namesDiffer(const Members& members);
  bool value(Value& value);
  bool bytesObject(Value& value);
  bool string(std::string& out);
  bool escape(std::string& out);
  bool hexQuad(unsigned& code);
  bool number(std::string& out);
  bool literal(std::string& out);
  void skipSpace();
  bool expect(char c);
  bool fail(const char* what);

  std::string_view m_rest;
  std::string m_error;
  int m_depth = 0;
};

}  // namespace velmora
