/*
 * Turns import text, either CSV or one JSON object per line, into records handed out one per call.
 * The constructor picks the format and, for CSV, reads the header at once; both formats then pass
 * their values through takeField(), so they share its rules on names and types. The text is a view
 * that shrinks from the front as it is read, with the line number moving along for messages. A
 * malformed record still returns true with the error set, so the caller must look at the error
 * before using the record; false means the end.
 */
#include "ImportReader.h"

#include "JsonLineParser.h"
#include "TagField.h"
#include "TagPrinter.h"
#include "TerminalText.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `tagged`, and the name show prints beside a listed field's number ("genre_name").
bool isIgnored(std::string_view name) {
  if (name == "tagged") return true;
  const std::string_view suffix = TagPrinter::kNameSuffix;
  // "genre_name" is ignored because cutting the suffix leaves a listed field; the same suffix on a
  // text field is not, and ends as an unknown field.
  if (!name.ends_with(suffix)) return false;
  const TagField* field = findTagField(name.substr(0, name.size() - suffix.size()));
  return field && field->isListed();
}

}  // namespace

ImportReader::ImportReader(std::string_view text) : m_text(text) {
  // What spreadsheet programs put before "CSV UTF-8".
  if (m_text.starts_with(kByteOrderMark)) m_text.remove_prefix(kByteOrderMark.size());
  const std::size_t first = m_text.find_first_not_of(" \t\r\n");
  // The first character that is not blank decides: '{' means JSON, anything else CSV. Blank input
  // counts as JSON and gives no records.
  m_csv = first != std::string_view::npos && m_text[first] != '{';
  // Rows cannot be matched to fields without a valid header, so the text is dropped and the
  // header's error is all that next() hands out.
  if (m_csv && !readHeader(m_headerError)) m_text = {};
}

bool ImportReader::next(ImportRecord& record, std::string& error) {
  record = ImportRecord{};
  error.clear();
  if (!m_headerError.empty()) {
    error = std::move(m_headerError);
    // A moved-from string may hold anything; it must be empty or the header error would be
    // reported again.
    m_headerError.clear();
    record.line = 1;
    return true;
  }
  return m_csv ? nextCsv(record, error) : nextJson(record, error);
}

// `value` goes to the field `name`; a number or a name for genre and rating, bytes for the rest.
bool ImportReader::takeField(std::string_view name, std::string value, bool isNumber, ImportRecord& record,
                             std::string& error) {
  if (isIgnored(name)) return true;
  if (name == "path" && !isNumber) {
    record.path = std::move(value);
    // The system would end the name at the NUL: the record would reach another file.
    if (record.path.find('\0') == std::string::npos) return true;
    error = "the path holds a NUL byte";
    return false;
  }
  const TagField* field = findTagField(name);
  // A listed field takes a number or a name; a text only a string.
  if (field && (field->isListed() || !isNumber)) {
    record.edits.set(field->id, std::move(value));
    return true;
  }
  // A known name gets here only with a number where a string is needed, as in a numeric path.
  error = field || name == "path" ? TerminalText::quoted(name) + " must be a string"
                                  : "unknown field " + TerminalText::quoted(name);
  return false;
}

bool ImportReader::nextJson(ImportRecord& record, std::string& error) {
  std::string_view line;
  do {
    if (m_text.empty()) return false;
    // Without a final newline find() gives npos, and the minimum makes the line end with the text.
    const std::size_t end = std::min(m_text.find('\n'), m_text.size());
    line = m_text.substr(0, end);
    m_text.remove_prefix(std::min(end + 1, m_text.size()));
    record.line = m_line++;
  } while (line.find_first_not_of(" \t\r") == std::string_view::npos);
  JsonLineParser::Members members;
  // The line is already consumed, so the next call goes on with the one after it.
  if (!JsonLineParser::parse(line, members, error)) return true;
  for (auto& [name, value] : members) {
    using Kind = JsonLineParser::Value::Kind;
    // null means not given, which for a path leads to the error below. true and false pass only
    // under an ignored name such as "tagged".
    if (value.kind == Kind::Literal && (value.text == "null" || isIgnored(name))) continue;
    if (value.kind == Kind::Literal) {
      error = TerminalText::quoted(name) + " cannot be " + value.text;
      return true;
    }
    if (!takeField(name, std::move(value.text), value.kind == Kind::Number, record, error)) return true;
  }
  if (record.path.empty()) error = "no 'path' in the record";
  return true;
}

bool ImportReader::readHeader(std::string& error) {
  if (!readCsvRow(m_columns, error)) return false;
  for (const std::string& column : m_columns) {
    ImportRecord probe;
    // Trying each name on a throwaway record makes the header accept just the names that
    // takeField() knows.
    if (!takeField(column, "", false, probe, error) && error.starts_with("unknown")) return false;
    if (std::count(m_columns.begin(), m_columns.end(), column) > 1) {
      error = "the column " + TerminalText::quoted(column) + " is given twice";
      return false;
    }
  }
  error.clear();
  if (std::find(m_columns.begin(), m_columns.end(), "path") != m_columns.end()) return true;
  error = "the header row has no 'path' column";
  return false;
}

bool ImportReader::nextCsv(ImportRecord& record, std::string& error) {
  std::vector<std::string> cells;
  do {
    if (m_text.empty()) return false;
    // Noted before reading, as a quoted cell may span lines: the record is reported under its
    // first one.
    record.line = m_line;
    if (!readCsvRow(cells, error)) return true;
  } while (cells.size() == 1 && cells[0].empty());
  if (cells.size() != m_columns.size()) {
    error = std::to_string(cells.size()) + " cells where the header has " + std::to_string(m_columns.size());
    return true;
  }
  // Asked before the loop, which moves the cells away.
  const bool untagged = isUntaggedRow(cells);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TagField* field = findTagField(m_columns[i]);
    const bool listed = field && field->isListed();
    // An empty cell gives no number or name, and no field of a file shown without a tag.
    if ((listed || untagged) && cells[i].empty() && m_columns[i] != "path") continue;
    // In a tagged row an empty text cell does get here and sets the field to an empty text, unlike
    // an empty genre.
    if (!takeField(m_columns[i], std::move(cells[i]), false, record, error)) return true;
  }
  if (record.path.empty()) error = "an empty path";
  return true;
}

bool ImportReader::isUntaggedRow(const std::vector<std::string>& cells) const {
  const auto tagged = std::find(m_columns.begin(), m_columns.end(), "tagged");
  return tagged != m_columns.end() && cells[static_cast<std::size_t>(tagged - m_columns.begin())] == "false";
}

// Lets reading resume at the next line after a bad quote, with the line count still right.
void ImportReader::skipRestOfLine() {
  const std::size_t end = m_text.find('\n');
  m_text.remove_prefix(end == std::string_view::npos ? m_text.size() : end + 1);
  ++m_line;
}

// RFC 4180: cells split by commas, rows by CR LF or LF; a quoted cell may hold both and "" for a
// quote. Ends at the row's end, counting the lines it spans.
bool ImportReader::readCsvRow(std::vector<std::string>& cells, std::string& error) {
  // Starting with one empty cell keeps back() valid and makes a blank line a row of one empty
  // cell, which nextCsv() skips. As an example, "a""b",c gives the two cells a"b and c.
  cells.assign(1, "");
  // `wasQuoted` stays set after the closing quote until the next comma, so text after that quote
  // is refused even when the cell is empty.
  bool quoted = false, wasQuoted = false;
  while (!m_text.empty()) {
    const char c = m_text[0];
    m_text.remove_prefix(1);
    if (quoted) {
      if (c == '\n') ++m_line;
      if (c != '"') {
        cells.back() += c;
      } else if (!m_text.empty() && m_text[0] == '"') {
        cells.back() += '"';
        m_text.remove_prefix(1);
      } else {
        quoted = false;
      }
    } else if (c == '"' && cells.back().empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      cells.emplace_back();
      wasQuoted = false;
    } else if (c == '\n' || (c == '\r' && m_text.starts_with('\n'))) {
      // Takes the LF along with its CR, so the pair counts as one line end; a CR alone in an
      // unquoted cell is kept as text.
      if (c == '\r') m_text.remove_prefix(1);
      ++m_line;
      return true;
    } else if (wasQuoted || c == '"') {
      error = "a quote inside a cell that is not quoted, or text after a closing quote";
      skipRestOfLine();
      return false;
    } else {
      cells.back() += c;
    }
  }
  // A last row needs no newline. An open quote, though, has swallowed the rest of the text, so no
  // record follows this error.
  if (!quoted) return true;
  error = "a quoted cell is not closed";
  return false;
}

}  // namespace velmora
