#include "ImportReader.h"

#include "JsonRecordParser.h"
#include "TagField.h"
#include "TagPrinter.h"
#include "TerminalText.h"

#include <algorithm>
#include <utility>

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

ImportReader::ImportReader(Source source, std::size_t longestRecord)
    : m_text(std::move(source)), m_json(m_text, longestRecord), m_rows(m_text, longestRecord) {
  // What spreadsheet programs put before "CSV UTF-8".
  m_text.skip(kByteOrderMark);
  m_text.skipSpace();
  m_csv = !m_text.atEnd() && m_text.peek() != '{' && m_text.peek() != '[';
  if (!m_csv) return;
  std::vector<std::string> cells;
  Expected<void> header = m_rows.read(cells);
  if (header) header = readHeader(cells);
  if (header) return;
  m_headerError = header.error();
  m_ended = true;
}

Expected<bool> ImportReader::next(ImportRecord& record) {
  record = ImportRecord{};
  if (!m_headerError.empty()) {
    record.line = 1;
    return Unexpected{std::exchange(m_headerError, {})};
  }
  if (m_ended) return false;
  return m_csv ? nextCsv(record) : nextJson(record);
}

// `value` goes to the field `name`; a number or a name for genre and rating, bytes for the rest.
Expected<void> ImportReader::takeField(std::string_view name, std::string value, Form form, ImportRecord& record) {
  if (isIgnored(name)) return {};
  if (name == "path" && form != Form::Number) {
    record.path = std::move(value);
    // The system would end the name at the NUL: the record would reach another file.
    if (record.path.find('\0') == std::string::npos) return {};
    return Unexpected{"the path holds a NUL byte"};
  }
  const TagField* field = findTagField(name);
  // A listed field takes a number or a name, a genre also its exact bytes; a text only a string.
  const bool exact = form == Form::Bytes && field && field->kind == FieldKind::Genre;
  if (field && (field->isListed() ? form != Form::Bytes || exact : form != Form::Number)) {
    if (exact)
      record.edits.setBytes(field->id, std::move(value));
    else
      record.edits.set(field->id, std::move(value));
    return {};
  }
  if (!field && name != "path") return Unexpected{"unknown field " + TerminalText::quoted(name)};
  return Unexpected{TerminalText::quoted(name) +
                    (field && field->isListed() ? " must be a number or a name" : " must be a string")};
}

Expected<bool> ImportReader::nextJson(ImportRecord& record) {
  std::string text;
  const Expected<bool> split = m_json.next(text, record.line);
  if (!split || !*split) return split;
  Expected<JsonRecordParser::Members> members = JsonRecordParser::parse(text, record.line);
  if (!members) return Unexpected{members.error()};
  for (auto& [name, value] : *members) {
    using Kind = JsonRecordParser::Value::Kind;
    if (value.kind == Kind::Literal && (value.text == "null" || isIgnored(name))) continue;
    if (value.kind == Kind::Literal) return Unexpected{TerminalText::quoted(name) + " cannot be " + value.text};
    const Form form = value.kind == Kind::Number ? Form::Number : value.kind == Kind::Bytes ? Form::Bytes : Form::Text;
    if (const Expected<void> taken = takeField(name, std::move(value.text), form, record); !taken)
      return Unexpected{taken.error()};
  }
  if (record.path.empty()) return Unexpected{"no 'path' in the record"};
  return true;
}

Expected<void> ImportReader::readHeader(std::vector<std::string>& cells) {
  for (const std::string& column : cells) {
    ImportRecord probe;
    if (Expected<void> taken = takeField(column, "", Form::Text, probe); !taken && taken.error().starts_with("unknown"))
      return taken;
    if (std::count(cells.begin(), cells.end(), column) > 1)
      return Unexpected{"the column " + TerminalText::quoted(column) + " is given twice"};
  }
  m_columns = std::move(cells);
  if (std::find(m_columns.begin(), m_columns.end(), "path") != m_columns.end()) return {};
  return Unexpected{"the header row has no 'path' column"};
}

Expected<bool> ImportReader::nextCsv(ImportRecord& record) {
  std::vector<std::string> cells;
  do {
    if (m_text.atEnd()) return false;
    record.line = m_text.line();
    if (const Expected<void> row = m_rows.read(cells); !row) return Unexpected{row.error()};
    // Batches of `show --csv` joined into one stream (as xargs runs it) repeat the header.
  } while ((cells.size() == 1 && cells[0].empty()) || cells == m_columns);
  if (cells.size() != m_columns.size())
    return Unexpected{std::to_string(cells.size()) + " cells where the header has " + std::to_string(m_columns.size())};
  const bool untagged = isUntaggedRow(cells);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TagField* field = findTagField(m_columns[i]);
    const bool listed = field && field->isListed();
    // An empty cell gives no number or name, and no field of a file shown without a tag.
    if ((listed || untagged) && cells[i].empty() && m_columns[i] != "path") continue;
    if (const Expected<void> taken = takeField(m_columns[i], std::move(cells[i]), Form::Text, record); !taken)
      return Unexpected{taken.error()};
  }
  if (record.path.empty()) return Unexpected{"an empty path"};
  return true;
}

bool ImportReader::isUntaggedRow(const std::vector<std::string>& cells) const {
  const auto tagged = std::find(m_columns.begin(), m_columns.end(), "tagged");
  return tagged != m_columns.end() && cells[static_cast<std::size_t>(tagged - m_columns.begin())] == "false";
}

}  // namespace velmora
