#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// The text `import` reads, a piece at a time, with the line of the next character, so memory does
// not grow with the length of the records file.
class ImportText {
public:
  // Appends the next piece of the text to `text`; false at the end.
  using Source = std::function<bool(std::string& text)>;

  explicit ImportText(Source source) : m_source(std::move(source)) {}

  // Whether the text is used up; reads the next piece when the one held is.
  bool atEnd();
  // The next character; only when not atEnd().
  char peek() const { return m_text[m_at]; }
  char take();
  bool nextIs(char c) { return !atEnd() && peek() == c; }
  // Takes `start` when the text goes on with it.
  bool skip(std::string_view start);
  void skipSpace();
  void skipRestOfLine();
  std::size_t line() const { return m_line; }
  // Whether the next character starts a line.
  bool atLineStart() const { return m_atLineStart; }
  // The text held from the next character on: not empty unless at the end. For a reader that
  // goes through it in bulk, then takes what it used with skipHeld().
  std::string_view held();
  void skipHeld(std::size_t count);

private:
  Source m_source;
  std::string m_text;  // the piece held, read up to m_at
  std::size_t m_at = 0;
  std::size_t m_line = 1;
  bool m_atLineStart = true;
};

}  // namespace velmora
