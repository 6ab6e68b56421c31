#pragma once

#include "CsvRowReader.h"
#include "Expected.h"
#include "ImportRecord.h"
#include "ImportText.h"
#include "JsonRecordSplitter.h"
#include "PathSyntax.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Reads the records `show` writes: JSON objects in any layout or in top-level arrays (with the
// {"bytes": ...} form), or CSV with its header row, told apart by the first character after an
// optional UTF-8 byte-order mark and space. `tagged`, `genre_name` and `rating_name` are read and
// ignored; an unknown name is an error, so a misspelt field is never dropped silently. The text
// streams in a piece at a time and no record is held longer than kLongestRecord, so memory does
// not grow with the length of the records file or of any record in it.
class ImportReader {
public:
  using Source = ImportText::Source;

  // Longer than any record of a file that can exist: the longest path and the trailer's fields,
  // each byte at most 8 in any encoding (a \u escape, or base64 beside its reading), and room for
  // the names and any layout.
  static constexpr std::size_t kLongestRecord = 8 * (PathSyntax::kLongestPath + 128) + 65536;

  explicit ImportReader(Source source, std::size_t longestRecord = kLongestRecord);

  // True with the next record, false at the end; a malformed record gives its error, with
  // `record.line` its line.
  Expected<bool> next(ImportRecord& record);

private:
  Expected<bool> nextJson(ImportRecord& record);
  Expected<bool> nextCsv(ImportRecord& record);
  // Takes `cells` as the columns, or says why they cannot be.
  Expected<void> readHeader(std::vector<std::string>& cells);
  // `tagged` says false: the row's empty cells are fields the file does not have.
  bool isUntaggedRow(const std::vector<std::string>& cells) const;
  // How a record gave a value: a string or a cell, a JSON number, {"bytes": ...}.
  enum class Form { Text, Number, Bytes };
  static Expected<void> takeField(std::string_view name, std::string value, Form form, ImportRecord& record);

  ImportText m_text;
  JsonRecordSplitter m_json;
  CsvRowReader m_rows;
  bool m_csv = false;
  bool m_ended = false;  // nothing more is read after a header row that is refused
  std::vector<std::string> m_columns;
  std::string m_headerError;
};

}  // namespace velmora
