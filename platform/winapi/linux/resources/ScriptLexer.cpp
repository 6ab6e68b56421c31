/*
 * Turns the whole script into a token list in the constructor, so lexical errors surface before
 * any parsing starts. A Scanner walks the characters and counts lines, and tokenize picks by the
 * next characters the helper that consumes the piece. The list closes with an End token that take
 * never steps past, which keeps peek valid after the last real token. Errors are thrown as
 * ResourceScriptError with a line number.
 */
#include "resources/ScriptLexer.h"

#include "resources/ResourceScriptError.h"

#include <cctype>
#include <strings.h>

namespace winapi {
namespace {

class Scanner {
public:
  explicit Scanner(const std::string& source) : m_source(source) {}

  bool atEnd() const { return m_pos >= m_source.size(); }
  // Gives NUL past the end, so loops that test for a kind of character stop there without a
  // separate check.
  char current() const { return atEnd() ? '\0' : m_source[m_pos]; }
  char lookahead() const { return m_pos + 1 < m_source.size() ? m_source[m_pos + 1] : '\0'; }
  char advance() {
    char c = m_source[m_pos++];
    if (c == '\n') ++m_line;
    return c;
  }
  int line() const { return m_line; }
  bool atLineStart() const {
    // Only blanks may stand between the line break and the current position: an indented #include
    // is still a directive, a # after other text is punctuation.
    std::size_t i = m_pos;
    while (i > 0 && (m_source[i - 1] == ' ' || m_source[i - 1] == '\t')) --i;
    return i == 0 || m_source[i - 1] == '\n';
  }

private:
  const std::string& m_source;
  std::size_t m_pos = 0;
  int m_line = 1;
};

[[noreturn]] void lexError(int line, const std::string& what) {
  throw ResourceScriptError("line " + std::to_string(line) + ": " + what);
}

void skipLine(Scanner& in) {
  while (!in.atEnd() && in.current() != '\n') in.advance();
}

void skipBlockComment(Scanner& in) {
  // The opening line is reported, since the failure shows only at the end of the text.
  int line = in.line();
  // Both opening characters go first, or the opening star followed by a slash would already count
  // as the close.
  in.advance();
  in.advance();
  while (!(in.current() == '*' && in.lookahead() == '/')) {
    if (in.atEnd()) lexError(line, "comment not closed");
    in.advance();
  }
  in.advance();
  in.advance();
}

void skipDirective(Scanner& in) {
  int line = in.line();
  std::string word;
  in.advance();
  while (std::isalpha(static_cast<unsigned char>(in.current()))) word += in.advance();
  if (word != "include" && word != "pragma") lexError(line, "unsupported directive '#" + word + "'");
  skipLine(in);
}

char escapedCharacter(Scanner& in, int line) {
  char c = in.advance();
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    case '\\': return '\\';
    case '"': return '"';
    default: lexError(line, std::string("unknown escape '\\") + c + "' in a string");
  }
}

// A NUL written as \0 ends the string's visible text, as in VALUE "1, 0, 0, 1\0".
std::string quotedString(Scanner& in) {
  int line = in.line();
  std::string text;
  bool terminated = false;
  in.advance();
  for (;;) {
    // A string may not run over a line break, so a forgotten quote is reported at its own line.
    if (in.atEnd() || in.current() == '\n') lexError(line, "string not closed");
    char c = in.advance();
    if (c == '"') {
      if (in.current() != '"') break;
      c = in.advance();  // "" stands for one quote
    } else if (c == '\\') {
      c = escapedCharacter(in, line);
    }
    if (c == '\0') terminated = true;
    // After the NUL the rest is still read up to the closing quote but not kept: "1.0\0x" gives
    // 1.0.
    if (!terminated) text += c;
  }
  return text;
}

ScriptToken number(Scanner& in) {
  ScriptToken token{ScriptToken::Kind::Number, "", 0, in.line()};
  int base = 10;
  if (in.current() == '0' && (in.lookahead() == 'x' || in.lookahead() == 'X')) {
    base = 16;
    in.advance();
    in.advance();
  }
  // Hex digits are gathered in either base, so 12AB fails as a bad number instead of splitting
  // into a number and a word.
  while (std::isxdigit(static_cast<unsigned char>(in.current()))) {
    char c = in.advance();
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (digit >= base) lexError(token.line, "bad digit in a number");
    // 0x1F goes 1, then 1 * 16 + 15 = 31; a value beyond 32 bits wraps.
    token.value = token.value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    token.text += c;
  }
  while (in.current() == 'L' || in.current() == 'l' || in.current() == 'U' || in.current() == 'u') in.advance();
  return token;
}

bool isWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

ScriptLexer::ScriptLexer(const std::string& source) { tokenize(source); }

void ScriptLexer::tokenize(const std::string& source) {
  Scanner in(source);
  while (!in.atEnd()) {
    char c = in.current();
    if (std::isspace(static_cast<unsigned char>(c))) {
      in.advance();
    } else if (c == '/' && in.lookahead() == '/') {
      skipLine(in);
    } else if (c == '/' && in.lookahead() == '*') {
      skipBlockComment(in);
    } else if (c == '#' && in.atLineStart()) {
      skipDirective(in);
    } else if (c == '"') {
      int line = in.line();
      m_tokens.push_back({ScriptToken::Kind::String, quotedString(in), 0, line});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // Digits are tested before word characters, so a word never begins with a digit.
      m_tokens.push_back(number(in));
    } else if (isWordCharacter(c)) {
      ScriptToken token{ScriptToken::Kind::Word, "", 0, in.line()};
      while (isWordCharacter(in.current())) token.text += in.advance();
      m_tokens.push_back(token);
    } else {
      m_tokens.push_back({ScriptToken::Kind::Punct, std::string(1, c), 0, in.line()});
      in.advance();
    }
  }
  m_tokens.push_back({ScriptToken::Kind::End, "", 0, in.line()});
}

ScriptToken ScriptLexer::take() {
  ScriptToken token = m_tokens[m_next];
  if (token.kind != ScriptToken::Kind::End) ++m_next;
  return token;
}

bool ScriptLexer::nextIsPunct(char punct) const {
  return peek().kind == ScriptToken::Kind::Punct && peek().text[0] == punct;
}

bool ScriptLexer::nextIsWord(const char* word) const {
  return peek().kind == ScriptToken::Kind::Word && strcasecmp(peek().text.c_str(), word) == 0;
}

bool ScriptLexer::skipPunct(char punct) {
  if (!nextIsPunct(punct)) return false;
  take();
  return true;
}

// Names the next token's line; failAt serves callers that have already taken the offending token.
void ScriptLexer::fail(const std::string& what) const { failAt(peek().line, what); }

void ScriptLexer::failAt(int line, const std::string& what) const { lexError(line, what); }

}  // namespace winapi
