// Splits a resource script into tokens: numbers, quoted strings, words and punctuation. Comments
// and #include lines are dropped; line breaks carry no meaning, so statements may go on over lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winapi {

struct ScriptToken {
  enum class Kind { Number, String, Word, Punct, End };
  Kind kind = Kind::End;
  std::string text;        // the word, the decoded string, or the punctuation character
  std::uint32_t value = 0; // numbers only
  int line = 0;
};

class ScriptLexer {
public:
  explicit ScriptLexer(const std::string& source);

  const ScriptToken& peek() const { return m_tokens[m_next]; }
  ScriptToken take();
  bool atEnd() const { return peek().kind == ScriptToken::Kind::End; }
  bool nextIsPunct(char punct) const;
  bool nextIsWord(const char* word) const;  // case-insensitive
  bool skipPunct(char punct);                // true when it was there

  // Failures name the line of the token they stopped at.
  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void failAt(int line, const std::string& what) const;

private:
  void tokenize(const std::string& source);

  std::vector<ScriptToken> m_tokens;
  std::size_t m_next = 0;
};

}  // namespace winapi
