/*
 * Hands out the source's text by character, prefix or stretch while counting lines, with atEnd()
 * as the step that swaps a used-up piece for the next and so must come before peek() or take().
 */
#include "ImportText.h"

#include <algorithm>

namespace velmora {

bool ImportText::atEnd() {
  if (m_at < m_text.size()) return false;
  m_text.clear();
  m_at = 0;
  return !m_source(m_text) || m_text.empty();
}

char ImportText::take() {
  const char c = m_text[m_at++];
  m_atLineStart = c == '\n';
  if (m_atLineStart) ++m_line;
  return c;
}

// Reads on until the text held has room for `start`.
bool ImportText::skip(std::string_view start) {
  // A piece may end inside `start`, so the unread tail is kept and the source appends to it.
  while (m_text.size() - m_at < start.size()) {
    m_text.erase(0, m_at);
    m_at = 0;
    if (!m_source(m_text)) break;
  }
  if (!std::string_view(m_text).substr(m_at).starts_with(start)) return false;
  m_at += start.size();
  return true;
}

std::string_view ImportText::held() {
  if (atEnd()) return {};
  return std::string_view(m_text).substr(m_at);
}

void ImportText::skipHeld(std::size_t count) {
  // At 0 there may be no character before m_at to test below.
  if (count == 0) return;
  const auto start = m_text.begin() + static_cast<std::ptrdiff_t>(m_at);
  m_line += static_cast<std::size_t>(std::count(start, start + static_cast<std::ptrdiff_t>(count), '\n'));
  m_at += count;
  m_atLineStart = m_text[m_at - 1] == '\n';
}

void ImportText::skipSpace() {
  while (!atEnd() && std::string_view(" \t\r\n").find(peek()) != std::string_view::npos) take();
}

void ImportText::skipRestOfLine() {
  while (!atEnd() && take() != '\n') {
  }
}

}  // namespace velmora
