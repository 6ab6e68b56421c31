#include "JsonRecordSplitter.h"

#include "ImportText.h"

namespace velmora {

Expected<bool> JsonRecordSplitter::next(std::string& record, std::size_t& line) {
  record.clear();
  Expected<void> separated = takeSeparators();
  line = m_text.line();
  if (!separated) {
    m_text.skipRestOfLine();
    return Unexpected{separated.error()};
  }
  if (m_text.atEnd()) {
    if (!m_inArray) return false;
    m_inArray = false;
    return Unexpected{"the array is not closed"};
  }
  const bool whole = takeObject(record);
  m_elementTaken = true;
  if (!whole) return Unexpected{"a record longer than any valid one (over " + std::to_string(m_longest) + " bytes)"};
  return true;
}

Expected<void> JsonRecordSplitter::takeSeparators() {
  for (m_text.skipSpace(); !m_text.atEnd() && m_text.peek() != '{'; m_text.skipSpace()) {
    const char c = m_text.peek();
    if (!m_inArray && c == '[') {
      m_inArray = true;
      m_elementTaken = false;
    } else if (m_inArray && c == ']') {
      m_inArray = false;
    } else if (m_inArray && c == ',' && m_elementTaken) {
      m_elementTaken = false;
    } else {
      return Unexpected{m_inArray ? "expected ',', ']' or '{' between the array's records"
                                  : "expected '{' to start a record"};
    }
    m_text.take();
  }
  if (!m_inArray || !m_elementTaken || m_text.atEnd()) return {};
  return Unexpected{"expected ',' between the array's records"};
}

// Goes through the text held a piece at a time, as most of a record is strings.
bool JsonRecordSplitter::takeObject(std::string& record) {
  m_depth = 0;
  m_inString = m_escaped = false;
  bool whole = true, ended = false, lineStart = m_text.atLineStart();
  while (!ended && !m_text.atEnd()) {
    const std::string_view held = m_text.held();
    std::size_t used = 0;
    while (!ended && used < held.size()) {
      const char c = held[used];
      ended = !follow(c, lineStart);
      if (ended) break;
      lineStart = c == '\n';
      ++used;
      ended = m_depth == 0;
    }
    whole = whole && record.size() + used <= m_longest;
    if (whole) record.append(held.data(), used);
    m_text.skipHeld(used);
  }
  if (!whole) record.clear();
  return whole;
}

// A string never spans lines, and in an object a line that starts with '{' starts the next
// record: so a broken record costs only itself, as a line of JSON Lines does. The parser then
// finds the record cut short.
bool JsonRecordSplitter::follow(char c, bool lineStart) {
  if (m_inString) {
    if (c == '\n') return false;
    m_inString = m_escaped || c != '"';
    m_escaped = !m_escaped && c == '\\';
    return true;
  }
  if (c == '{' && m_depth > 0 && lineStart) return false;
  if (c == '"') m_inString = true;
  if (c == '{' || c == '[') ++m_depth;
  if (c == '}' || c == ']') --m_depth;
  return true;
}

}  // namespace velmora
