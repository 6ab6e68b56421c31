/*
 * Reads one CSV row per call, character by character, into the caller's cells. read resets the
 * row's state, then follow takes characters until the row ends, proves malformed or the text runs
 * out. The length and an unclosed quote are judged after that loop.
 */
#include "CsvRowReader.h"

#include "ImportText.h"

namespace velmora {

Expected<void> CsvRowReader::read(std::vector<std::string>& cells) {
  cells.assign(1, "");
  m_held = 0;
  m_quoted = m_wasQuoted = false;
  m_cellEmpty = true;
  Step step = Step::More;
  while (step == Step::More && !m_text.atEnd()) step = follow(cells);
  // Tested first, so an overlong row gets this error even when it is also malformed.
  if (m_held > m_longest) {
    cells.clear();
    return Unexpected{"a record longer than any valid one (over " + std::to_string(m_longest) + " bytes)"};
  }
  if (step == Step::Malformed) return Unexpected{"a quote inside a cell that is not quoted, or text after a closing quote"};
  if (m_quoted) return Unexpected{"a quoted cell is not closed"};
  return {};
}

CsvRowReader::Step CsvRowReader::follow(std::vector<std::string>& cells) {
  const char c = m_text.take();
  // Past the bound the row is only followed to its end.
  const bool holding = ++m_held <= m_longest;
  if (m_quoted && c == '"' && !m_text.nextIs('"')) {
    m_quoted = false;
    return Step::More;
  }
  if (m_quoted) {
    // The second quote of a pair is dropped and the first kept: "a""b" gives a"b.
    if (c == '"') m_text.take();
  } else if (c == '"' && m_cellEmpty && !m_wasQuoted) {
    m_quoted = m_wasQuoted = true;
    return Step::More;
  } else if (c == ',') {
    if (holding) cells.emplace_back();
    m_wasQuoted = false;
    m_cellEmpty = true;
    return Step::More;
  } else if (c == '\n' || (c == '\r' && m_text.nextIs('\n'))) {
    if (c == '\r') m_text.take();
    return Step::RowEnd;
  } else if (m_wasQuoted || c == '"') {
    m_text.skipRestOfLine();
    return Step::Malformed;
  }
  m_cellEmpty = false;
  if (holding) cells.back() += c;
  return Step::More;
}

}  // namespace velmora
