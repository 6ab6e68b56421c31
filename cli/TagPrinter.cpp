#include "TagPrinter.h"

#include "JsonText.h"
#include "MovieTag.h"
#include "ShownName.h"
#include "TagLists.h"
#include "TerminalText.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace velmora {

namespace {
constexpr std::string_view kUntaggedJson =
    ",\"tagged\":false,\"movie\":null,\"author\":null,\"year\":null,\"comment\":null,\"genre\":null,"
    "\"genre_name\":null,\"rating\":null,\"rating_name\":null}\n";
}  // namespace

void TagPrinter::appendNumber(int number) {
  char digits[12];
  m_out.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
}

bool TagPrinter::print(const char* path, const CMovieTag& tag) {
  switch (m_format) {
    case Format::Text: printText(path, tag); break;
    case Format::Json: printJson(path, tag); break;
    case Format::Csv: return printCsv(path, tag);
  }
  return true;
}


void TagPrinter::jsonNameOrNull(const char* name) {
  if (name)
    appendJsonString(m_out, name);
  else
    m_out.append("null");
}

// Each key is written with its comma and colon, in one copy. A file without a tag has no fields:
// null for each, so that importing the record back adds no tag.
void TagPrinter::printJson(const char* path, const CMovieTag& tag) {
  m_out.append("{\"path\":");
  appendJsonBytes(m_out, path);
  if (!tag.HasTag()) {
    m_out.append(kUntaggedJson);
    return;
  }
  const int genre = genreIndexOf(tag.GetGenre());
  m_out.append(",\"tagged\":true");
  const std::pair<std::string_view, const char*> texts[] = {{",\"movie\":", tag.GetMovie()},
                                                            {",\"author\":", tag.GetAuthor()},
                                                            {",\"year\":", tag.GetYear()},
                                                            {",\"comment\":", tag.GetComment()}};
  for (const auto& [key, text] : texts) {
    m_out.append(key);
    appendJsonBytes(m_out, text, &m_codePage);
  }
  m_out.append(",\"genre\":");
  appendNumber(genre);
  m_out.append(",\"genre_name\":");
  jsonNameOrNull(genreName(genre));
  m_out.append(",\"rating\":");
  appendNumber(tag.GetRating());
  m_out.append(",\"rating_name\":");
  jsonNameOrNull(ratingName(tag.GetRating()));
  m_out.append("}\n");
}

// Read as the editor reads it and printed in UTF-8. Control bytes from a foreign tag would be
// taken by a terminal as commands, or split the record.
void TagPrinter::textLine(const char* label, const char* value) {
  m_out.append("  ");
  m_out.append(label);
  m_out.append(TerminalText::safeValue(m_codePage.narrowToUtf8(value)));
  m_out += '\n';
}

void TagPrinter::textNumbered(const char* label, int number, const char* name) {
  m_out.append("  ");
  m_out.append(label);
  appendNumber(number);
  m_out.append(" (");
  m_out.append(name ? name : "not in the list");
  m_out.append(")\n");
}

void TagPrinter::printText(const char* path, const CMovieTag& tag) {
  m_out.append(ShownName::of(path));
  if (!tag.HasTag()) {
    m_out.append(": no tag\n");
    return;
  }
  m_out += '\n';
  textLine("Movie:   ", tag.GetMovie());
  textLine("Author:  ", tag.GetAuthor());
  textLine("Year:    ", tag.GetYear());
  const int genre = genreIndexOf(tag.GetGenre());
  textNumbered("Genre:   ", genre, genreName(genre));
  textNumbered("Rating:  ", tag.GetRating(), ratingName(tag.GetRating()));
  textLine("Comment: ", tag.GetComment());
}


// RFC 4180: a cell holding a comma, a quote or a line break is quoted, its quotes doubled. Bytes
// that are not UTF-8 get their legacy reading, which a spreadsheet can show but which would not
// give the same bytes back.
bool TagPrinter::csvCell(const char* bytes, char separator) {
  const std::string text = m_codePage.narrowToUtf8(bytes);
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    m_out += text;
  } else {
    m_out += '"';
    for (const char c : text) m_out.append(c == '"' ? 2 : 1, c);
    m_out += '"';
  }
  m_out += separator;
  return text == bytes;
}

// Empty cells for the fields of a file without a tag, as null in JSON.
bool TagPrinter::printCsv(const char* path, const CMovieTag& tag) {
  bool exact = csvCell(path, ',');
  if (!tag.HasTag()) {
    m_out += "false,,,,,,,,\r\n";
    return exact;
  }
  m_out += "true,";
  for (const char* text : {tag.GetMovie(), tag.GetAuthor(), tag.GetYear(), tag.GetComment()})
    exact = csvCell(text, ',') && exact;
  const int genre = genreIndexOf(tag.GetGenre());
  appendNumber(genre);
  m_out += ',';
  csvCell(genreName(genre) ? genreName(genre) : "", ',');
  appendNumber(tag.GetRating());
  m_out += ',';
  csvCell(ratingName(tag.GetRating()) ? ratingName(tag.GetRating()) : "", '\r');
  m_out += '\n';
  return exact;
}

}  // namespace velmora
