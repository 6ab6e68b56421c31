// Splits a resource script into tokens: numbers, quoted strings, words and punctuation. Comments
// and #include lines are dropped; line breaks carry no meaning, so statements may go on over lines.
#pragma once

#include "resources/ScriptToken.h"

#include <string>
#include <vector>

namespace winapi {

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
