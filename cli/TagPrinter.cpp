#include "TagPrinter.h"

#include "JsonText.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "TagLists.h"
#include "TerminalText.h"

#include <utility>

namespace velmora {

void TagPrinter::print(const char* path, const CMovieTag& tag) {
  if (m_json)
    printJson(path, tag);
  else
    printText(path, tag);
}

void TagPrinter::jsonKey(const char* key) {
  m_out.append(",\"");
  m_out.append(key);
  m_out.append("\":");
}

void TagPrinter::jsonNameOrNull(const char* name) {
  if (name)
    appendJsonString(m_out, name);
  else
    m_out.append("null");
}

void TagPrinter::printJson(const char* path, const CMovieTag& tag) {
  const int genre = genreIndexOf(tag.GetGenre());
  m_out.append("{\"path\":");
  appendJsonBytes(m_out, path, false);
  jsonKey("tagged");
  m_out.append(tag.HasTag() ? "true" : "false");
  const std::pair<const char*, const char*> texts[] = {
      {"movie", tag.GetMovie()}, {"author", tag.GetAuthor()}, {"year", tag.GetYear()}, {"comment", tag.GetComment()}};
  for (const auto& [key, text] : texts) {
    jsonKey(key);
    appendJsonBytes(m_out, text, true);
  }
  jsonKey("genre");
  m_out.appendNumber(genre);
  jsonKey("genre_name");
  jsonNameOrNull(genreName(genre));
  jsonKey("rating");
  m_out.appendNumber(tag.GetRating());
  jsonKey("rating_name");
  jsonNameOrNull(ratingName(tag.GetRating()));
  m_out.append("}\n");
}

// Control bytes from a foreign tag would be taken by a terminal as commands, or split the record.
void TagPrinter::textLine(const char* label, const char* value) {
  m_out.append("  ");
  m_out.append(label);
  m_out.append(TerminalText::safeValue(value));
  m_out.append('\n');
}

void TagPrinter::textNumbered(const char* label, int number, const char* name) {
  m_out.append("  ");
  m_out.append(label);
  m_out.appendNumber(number);
  m_out.append(" (");
  m_out.append(name ? name : "not in the list");
  m_out.append(")\n");
}

void TagPrinter::printText(const char* path, const CMovieTag& tag) {
  m_out.append(TerminalText::quotedName(path));
  if (!tag.HasTag()) {
    m_out.append(": no tag\n");
    return;
  }
  m_out.append('\n');
  textLine("Movie:   ", tag.GetMovie());
  textLine("Author:  ", tag.GetAuthor());
  textLine("Year:    ", tag.GetYear());
  const int genre = genreIndexOf(tag.GetGenre());
  textNumbered("Genre:   ", genre, genreName(genre));
  textNumbered("Rating:  ", tag.GetRating(), ratingName(tag.GetRating()));
  textLine("Comment: ", tag.GetComment());
}

}  // namespace velmora
