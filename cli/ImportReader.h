#pragma once

#include "FieldEdits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One record of `import`: the file it names and the fields it holds.
struct ImportRecord {
  std::size_t line = 0;  // where the record starts, from 1
  std::string path;
  FieldEdits edits;
};

// Reads the records `show` writes: JSON Lines (with the {"bytes": ...} form) or CSV with its
// header row, told apart by the first character after an optional UTF-8 byte-order mark.
// `tagged`, `genre_name` and `rating_name` are read and ignored; an unknown name is an error, so a
// misspelt field is never dropped silently.
class ImportReader {
public:
  explicit ImportReader(std::string_view text);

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
  static bool takeField(std::string_view name, std::string value, bool isNumber, ImportRecord& record,
                        std::string& error);

  std::string_view m_text;
  std::size_t m_line = 1;
  bool m_csv = false;
  std::vector<std::string> m_columns;
  std::string m_headerError;
};

}  // namespace velmora
