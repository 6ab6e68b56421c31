#pragma once

#include "ImportRecord.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Reads the records `show` writes: JSON Lines (with the {"bytes": ...} form) or CSV with its
// header row, told apart by the first character after an optional UTF-8 byte-order mark.
// `tagged`, `genre_name` and `rating_name` are read and ignored; an unknown name is an error, so a
// misspelt field is never dropped silently. The text streams in a piece at a time, so memory
// does not grow with the length of the records file.
class ImportReader {
public:
  // Appends the next piece of the text to `text`; false at the end.
  using Source = std::function<bool(std::string& text)>;

  explicit ImportReader(Source source);

  // False at the end. A malformed record gives true with `error` set and `record.line` its line.
  bool next(ImportRecord& record, std::string& error);

private:
  bool nextJson(ImportRecord& record, std::string& error);
  bool nextCsv(ImportRecord& record, std::string& error);
  bool readCsvRow(std::vector<std::string>& cells, std::string& error);
  bool readHeader(std::string& error);
  // `tagged` says false: the row's empty cells are fields the file does not have.
  bool isUntaggedRow(const std::vector<std::string>& cells) const;
  void skipRestOfLine();
  // Whether the text is used up; reads the next piece when the one held is.
  bool atEnd();
  bool nextIs(char c) { return !atEnd() && m_text[m_at] == c; }
  char take() { return m_text[m_at++]; }
  bool startsWith(std::string_view start);
  static bool takeField(std::string_view name, std::string value, bool isNumber, ImportRecord& record,
                        std::string& error);

  Source m_source;
  std::string m_text;    // the piece held, read up to m_at
  std::size_t m_at = 0;
  bool m_ended = false;  // nothing more is read after a header row that is refused
  std::size_t m_line = 1;
  bool m_csv = false;
  std::vector<std::string> m_columns;
  std::string m_headerError;
};

}  // namespace velmora
