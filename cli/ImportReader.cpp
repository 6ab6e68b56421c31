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
  if (!name.ends_with(suffix)) return false;
  const TagField* field = findTagField(name.substr(0, name.size() - suffix.size()));
  return field && field->isListed();
}

}  // namespace

ImportReader::ImportReader(Source source) : m_source(std::move(source)) {
  // What spreadsheet programs put before "CSV UTF-8".
  if (startsWith(kByteOrderMark)) m_at += kByteOrderMark.size();
  // Looks ahead without taking anything: a CSV header row starts where the text does.
  std::size_t first = m_at;
  while (first < m_text.size() || m_source(m_text)) {
    if (std::string_view(" \t\r\n").find(m_text[first]) == std::string_view::npos) break;
    ++first;
  }
  m_csv = first < m_text.size() && m_text[first] != '{';
  if (m_csv && !readHeader(m_headerError)) m_ended = true;
}

bool ImportReader::atEnd() {
  if (m_ended) return true;
  if (m_at < m_text.size()) return false;
  m_text.clear();
  m_at = 0;
  return !m_source(m_text) || m_text.empty();
}

// Reads on until the text held has room for `start`.
bool ImportReader::startsWith(std::string_view start) {
  while (m_text.size() - m_at < start.size()) {
    m_text.erase(0, m_at);
    m_at = 0;
    if (!m_source(m_text)) break;
  }
  return std::string_view(m_text).substr(m_at).starts_with(start);
}

bool ImportReader::next(ImportRecord& record, std::string& error) {
  record = ImportRecord{};
  error.clear();
  if (!m_headerError.empty()) {
    error = std::move(m_headerError);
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
  error = field || name == "path" ? TerminalText::quoted(name) + " must be a string"
                                  : "unknown field " + TerminalText::quoted(name);
  return false;
}

bool ImportReader::nextJson(ImportRecord& record, std::string& error) {
  std::string line;
  do {
    if (atEnd()) return false;
    line.clear();
    while (!atEnd()) {
      const std::size_t end = m_text.find('\n', m_at);
      line.append(m_text, m_at, end == std::string::npos ? std::string::npos : end - m_at);
      m_at = end == std::string::npos ? m_text.size() : end + 1;
      if (end != std::string::npos) break;
    }
    record.line = m_line++;
  } while (line.find_first_not_of(" \t\r") == std::string::npos);
  JsonLineParser::Members members;
  if (!JsonLineParser::parse(line, members, error)) return true;
  for (auto& [name, value] : members) {
    using Kind = JsonLineParser::Value::Kind;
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
    if (atEnd()) return false;
    record.line = m_line;
    if (!readCsvRow(cells, error)) return true;
  } while (cells.size() == 1 && cells[0].empty());
  if (cells.size() != m_columns.size()) {
    error = std::to_string(cells.size()) + " cells where the header has " + std::to_string(m_columns.size());
    return true;
  }
  const bool untagged = isUntaggedRow(cells);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TagField* field = findTagField(m_columns[i]);
    const bool listed = field && field->isListed();
    // An empty cell gives no number or name, and no field of a file shown without a tag.
    if ((listed || untagged) && cells[i].empty() && m_columns[i] != "path") continue;
    if (!takeField(m_columns[i], std::move(cells[i]), false, record, error)) return true;
  }
  if (record.path.empty()) error = "an empty path";
  return true;
}

bool ImportReader::isUntaggedRow(const std::vector<std::string>& cells) const {
  const auto tagged = std::find(m_columns.begin(), m_columns.end(), "tagged");
  return tagged != m_columns.end() && cells[static_cast<std::size_t>(tagged - m_columns.begin())] == "false";
}

void ImportReader::skipRestOfLine() {
  while (!atEnd() && take() != '\n') {
  }
  ++m_line;
}

// RFC 4180: cells split by commas, rows by CR LF or LF; a quoted cell may hold both and "" for a
// quote. Ends at the row's end, counting the lines it spans.
bool ImportReader::readCsvRow(std::vector<std::string>& cells, std::string& error) {
  cells.assign(1, "");
  bool quoted = false, wasQuoted = false;
  while (!atEnd()) {
    const char c = take();
    if (quoted) {
      if (c == '\n') ++m_line;
      if (c != '"') {
        cells.back() += c;
      } else if (nextIs('"')) {
        cells.back() += take();
      } else {
        quoted = false;
      }
    } else if (c == '"' && cells.back().empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      cells.emplace_back();
      wasQuoted = false;
    } else if (c == '\n' || (c == '\r' && nextIs('\n'))) {
      if (c == '\r') take();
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
  if (!quoted) return true;
  error = "a quoted cell is not closed";
  return false;
}

}  // namespace velmora
