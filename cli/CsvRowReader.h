#pragma once

#include "Expected.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

class ImportText;

// Reads CSV rows as RFC 4180 has them: cells split by commas, rows by CR LF or LF; a quoted cell
// may hold both and "" for a quote. A row longer than `longest` bytes is passed over without being
// held.
class CsvRowReader {
public:
  CsvRowReader(ImportText& text, std::size_t longest) : m_text(text), m_longest(longest) {}

  // Reads to the row's end; the error says why a row is malformed or overlong.
  Expected<void> read(std::vector<std::string>& cells);

private:
  enum class Step { More, RowEnd, Malformed };
  // Takes one character of the row.
  Step follow(std::vector<std::string>& cells);

  ImportText& m_text;
  std::size_t m_longest;
  std::size_t m_held = 0;
  bool m_quoted = false;
  bool m_wasQuoted = false;
  bool m_cellEmpty = true;
};

}  // namespace velmora
