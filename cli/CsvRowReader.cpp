#include "CsvRowReader.h"

#include "ImportText.h"

namespace velmora {

bool CsvRowReader::read(std::vector<std::string>& cells, std::string& error) {
  cells.assign(1, "");
  error.clear();
  m_held = 0;
  m_quoted = m_wasQuoted = false;
  m_cellEmpty = true;
  while (!m_text.atEnd() && follow(cells, error)) {
  }
  if (m_held > m_longest) {
    cells.clear();
    error = "a record longer than any valid one (over " + std::to_string(m_longest) + " bytes)";
  } else if (m_quoted && error.empty()) {
    error = "a quoted cell is not closed";
  }
  return error.empty();
}

bool CsvRowReader::follow(std::vector<std::string>& cells, std::string& error) {
  const char c = m_text.take();
  // Past the bound the row is only followed to its end.
  const bool holding = ++m_held <= m_longest;
  if (m_quoted && c == '"' && !m_text.nextIs('"')) {
    m_quoted = false;
    return true;
  }
  if (m_quoted) {
    if (c == '"') m_text.take();
  } else if (c == '"' && m_cellEmpty && !m_wasQuoted) {
    m_quoted = m_wasQuoted = true;
    return true;
  } else if (c == ',') {
    if (holding) cells.emplace_back();
    m_wasQuoted = false;
    m_cellEmpty = true;
    return true;
  } else if (c == '\n' || (c == '\r' && m_text.nextIs('\n'))) {
    if (c == '\r') m_text.take();
    return false;
  } else if (m_wasQuoted || c == '"') {
    error = "a quote inside a cell that is not quoted, or text after a closing quote";
    m_text.skipRestOfLine();
    return false;
  }
  m_cellEmpty = false;
  if (holding) cells.back() += c;
  return true;
}

}  // namespace velmora
