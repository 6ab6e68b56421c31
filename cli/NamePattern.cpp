#include "NamePattern.h"

#include "FieldEdits.h"
#include "MovieTag.h"
#include "TagLists.h"
#include "TerminalText.h"
#include "CodePage.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view kFieldNames[] = {"movie", "author", "year", "comment", "genre", "rating", "_"};

}  // namespace

bool NamePattern::parse(std::string_view pattern, std::string& error) {
  m_pieces.clear();
  std::vector<Field> seen;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    if (open != 0) {
      m_pieces.push_back({Field::None, std::string(pattern.substr(0, open))});
      pattern.remove_prefix(open == std::string_view::npos ? pattern.size() : open);
      continue;
    }
    const std::size_t close = pattern.find('}');
    if (close == std::string_view::npos) {
      error = "a '{' in the pattern is not closed";
      return false;
    }
    const std::string_view name = pattern.substr(1, close - 1);
    const auto found = std::find(std::begin(kFieldNames), std::end(kFieldNames), name);
    const auto field = static_cast<Field>(found - std::begin(kFieldNames));
    if (found == std::end(kFieldNames)) {
      const std::string placeholder = std::string(pattern.substr(0, close + 1));
      error = "unknown placeholder " + TerminalText::quoted(placeholder) +
              " (use movie, author, year, comment, genre, rating or _)";
      return false;
    }
    if (field != Field::Ignored && std::find(seen.begin(), seen.end(), field) != seen.end()) {
      error = "the placeholder {" + std::string(name) + "} is given twice";
      return false;
    }
    seen.push_back(field);
    m_pieces.push_back({field, ""});
    pattern.remove_prefix(close + 1);
  }
  if (seen.empty()) error = "the pattern holds no placeholder";
  return error.empty();
}

// Backtracking over the pieces, each placeholder trying its longest take first; a position that
// failed once is not tried again, so the work stays within pieces x length squared.
struct NamePattern::Match {
  const std::vector<Piece>& pieces;
  std::string_view name;
  std::vector<std::string_view> takes;
  std::vector<bool> failed;

  bool from(std::size_t piece, std::size_t at) {
    if (piece == pieces.size()) return at == name.size();
    const std::size_t memo = piece * (name.size() + 1) + at;
    if (failed[memo]) return false;
    const Piece& p = pieces[piece];
    if (p.field == Field::None) {
      if (name.substr(at).starts_with(p.text) && from(piece + 1, at + p.text.size())) return true;
    } else {
      for (std::size_t length = name.size() - at + 1; length-- > 0;) {
        takes[piece] = name.substr(at, length);
        if (from(piece + 1, at + length)) return true;
      }
    }
    failed[memo] = true;
    return false;
  }
};

bool NamePattern::match(std::string_view name, FieldEdits& edits) const {
  Match match{m_pieces, name, std::vector<std::string_view>(m_pieces.size()),
              std::vector<bool>(m_pieces.size() * (name.size() + 1))};
  if (!match.from(0, 0)) return false;
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    const std::string take(match.takes[i]);
    const Field field = m_pieces[i].field;
    // An empty part of the name says nothing about the field, so what the file holds stays.
    if (take.empty() && field != Field::Ignored && field != Field::None) {
      edits.leaveAsIs(static_cast<int>(field));
      continue;
    }
    switch (field) {
      case Field::Movie: edits.setText(FieldEdits::kMovie, take); break;
      case Field::Author: edits.setText(FieldEdits::kAuthor, take); break;
      case Field::Year: edits.setText(FieldEdits::kYear, take); break;
      case Field::Comment: edits.setText(FieldEdits::kComment, take); break;
      case Field::Genre: edits.setGenre(take); break;
      case Field::Rating: edits.setRating(take); break;
      case Field::Ignored:
      case Field::None: break;
    }
  }
  return true;
}

// A genre or rating outside its list has no name to give, and an empty genre field no genre,
// though the editor would show it as the list's first.
bool NamePattern::fieldText(Field field, const CMovieTag& tag, const CodePage& codePage, std::string& text,
                            std::string& problem) {
  if (field == Field::Rating) return listedName("rating", tag.GetRating(), ratingName(tag.GetRating()), text, problem);
  const char* const texts[] = {tag.GetMovie(), tag.GetAuthor(), tag.GetYear(), tag.GetComment(), tag.GetGenre()};
  const char* value = texts[static_cast<std::size_t>(field)];
  if (!*value) {
    problem = "the " + std::string(kFieldNames[static_cast<std::size_t>(field)]) + " field is empty";
    return false;
  }
  const int genre = genreIndexOf(value);
  if (field == Field::Genre) return listedName("genre", genre, genreName(genre), text, problem);
  text = codePage.narrowToUtf8(value);
  return true;
}

bool NamePattern::listedName(const char* what, int number, const char* name, std::string& text, std::string& problem) {
  if (name) {
    text = name;
    return true;
  }
  problem = std::string(what) + " " + std::to_string(number) + " is not in the list";
  return false;
}

bool NamePattern::format(const CMovieTag& tag, const CodePage& codePage, std::string& name,
                         std::string& problem) const {
  name.clear();
  std::string text;
  for (const Piece& piece : m_pieces) {
    if (piece.field == Field::None) {
      name += piece.text;
    } else if (piece.field != Field::Ignored) {
      if (!fieldText(piece.field, tag, codePage, text, problem)) return false;
      name += text;
    }
  }
  return true;
}

}  // namespace velmora
