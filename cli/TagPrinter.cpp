#include "TagPrinter.h"

#include "FieldValues.h"
#include "JsonText.h"
#include "MovieTag.h"
#include "ShownName.h"
#include "TagField.h"
#include "TerminalText.h"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

// Each key with its comma and colon, in one copy: the field's, and a listed field's name after it.
struct JsonKeys {
  std::string field[kFieldCount];
  std::string name[kFieldCount];
  std::string untagged;  // everything after the path of a file without a tag
};

const JsonKeys& jsonKeys() {
  static const JsonKeys keys = [] {
    JsonKeys made;
    made.untagged = ",\"tagged\":false";
    for (const TagField& field : kTagFields) {
      const std::size_t row = static_cast<std::size_t>(field.id);
      made.field[row] = ",\"" + std::string(field.name) + "\":";
      made.name[row] = ",\"" + std::string(field.name) + TagPrinter::kNameSuffix + "\":";
      made.untagged += made.field[row] + "null" + (field.isListed() ? made.name[row] + "null" : "");
    }
    made.untagged += "}\n";
    return made;
  }();
  return keys;
}

// The labels padded to one width, as "  Comment: ".
std::string textLabel(const TagField& field) {
  std::size_t widest = 0;
  for (const TagField& each : kTagFields) widest = std::max(widest, each.label.size());
  return "  " + std::string(field.label) + ":" + std::string(widest + 1 - field.label.size(), ' ');
}

}  // namespace

const std::string& TagPrinter::csvHeader() {
  static const std::string header = [] {
    std::string made = "path,tagged";
    for (const TagField& field : kTagFields)
      made += "," + std::string(field.name) + (field.isListed() ? "," + std::string(field.name) + kNameSuffix : "");
    return made + "\r\n";
  }();
  return header;
}

void TagPrinter::appendNumber(int number) {
  char digits[12];
  m_out.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
}

bool TagPrinter::print(const char* path, const CMovieTag& tag) {
  switch (m_format) {
    case Format::Text: printText(path, tag); break;
    case Format::Json: printJson(path, tag); break;
    case Format::Csv: return printCsv(path, tag);
    case Format::Values: m_values->print(m_out, path, tag, m_codePage); break;
  }
  return true;
}


void TagPrinter::jsonNameOrNull(const char* name) {
  if (name)
    appendJsonString(m_out, name);
  else
    m_out.append("null");
}

// A file without a tag has no fields: null for each, so that importing the record back adds no tag.
void TagPrinter::printJson(const char* path, const CMovieTag& tag) {
  const JsonKeys& keys = jsonKeys();
  m_out.append("{\"path\":");
  appendJsonBytes(m_out, path);
  if (!tag.HasTag()) {
    m_out.append(keys.untagged);
    return;
  }
  m_out.append(",\"tagged\":true");
  for (const TagField& field : kTagFields) {
    const std::size_t row = static_cast<std::size_t>(field.id);
    m_out.append(keys.field[row]);
    if (!field.isListed()) {
      appendJsonBytes(m_out, (tag.*field.text)(), &m_codePage);
      continue;
    }
    const int number = field.listNumber(tag);
    if (field.holdsDigits(tag))
      appendNumber(number);
    else
      appendJsonBytesObject(m_out, (tag.*field.text)(), &m_codePage);
    m_out.append(keys.name[row]);
    jsonNameOrNull(field.isEmpty(tag) ? nullptr : field.nameOf(number));
  }
  m_out.append("}\n");
}

// Read as the editor reads it and printed in UTF-8, with no blank after an empty one. Control
// bytes from a foreign tag would be taken by a terminal as commands, or split the record.
void TagPrinter::textLine(const TagField& field, const CMovieTag& tag) {
  const std::string value =
      field.isListed() ? listedText(field, tag) : TerminalText::safeValue(m_codePage.narrowToUtf8((tag.*field.text)()));
  const std::string label = textLabel(field);
  m_out.append(value.empty() ? label.substr(0, label.find_last_not_of(' ') + 1) : label + value);
  m_out += '\n';
}

// A listed field's number and name; a genre field that is not three digits also its bytes, as
// JSON shows them, and an empty one no genre, as rename takes it.
std::string TagPrinter::listedText(const TagField& field, const CMovieTag& tag) const {
  if (field.isEmpty(tag)) return "none (the field is empty)";
  const int number = field.listNumber(tag);
  const char* name = field.nameOf(number);
  const std::string reading = std::to_string(number) + " (" + (name ? name : "not in the list") + ")";
  if (field.holdsDigits(tag)) return reading;
  return TerminalText::quoted(m_codePage.narrowToUtf8((tag.*field.text)())) + ", read as " + reading;
}

void TagPrinter::printText(const char* path, const CMovieTag& tag) {
  m_out.append(ShownName::of(path));
  if (!tag.HasTag()) {
    m_out.append(": no tag\n");
    return;
  }
  m_out += '\n';
  for (const TagField* field : kFormOrder) textLine(*field, tag);
}

// RFC 4180: a cell holding a comma, a quote or a line break is quoted, its quotes doubled. Bytes
// that are not UTF-8 get their legacy reading, which a spreadsheet can show but which would not
// give the same bytes back.
bool TagPrinter::csvCell(const char* bytes) {
  const std::string text = m_codePage.narrowToUtf8(bytes);
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    m_out += text;
  } else {
    m_out += '"';
    for (const char c : text) m_out.append(c == '"' ? 2 : 1, c);
    m_out += '"';
  }
  return text == bytes;
}

// Empty cells for the fields of a file without a tag, as null in JSON.
bool TagPrinter::printCsv(const char* path, const CMovieTag& tag) {
  bool exact = csvCell(path);
  m_out += tag.HasTag() ? ",true" : ",false";
  for (const TagField& field : kTagFields) {
    m_out += ',';
    if (!tag.HasTag()) {
      if (field.isListed()) m_out += ',';
    } else if (!field.isListed()) {
      exact = csvCell((tag.*field.text)()) && exact;
    } else {
      const int number = field.listNumber(tag);
      appendNumber(number);
      m_out += ',';
      csvCell(field.nameOf(number) ? field.nameOf(number) : "");
    }
  }
  m_out += "\r\n";
  return exact;
}

}  // namespace velmora
