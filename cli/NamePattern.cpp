#include "NamePattern.h"

#include "FieldEdits.h"
#include "MovieTag.h"
#include "TagLists.h"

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
      error = "unknown placeholder {" + std::string(name) + "} (use movie, author, year, comment, genre, rating or _)";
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

bool NamePattern::format(const CMovieTag& tag, std::string& name) const {
  name.clear();
  for (const Piece& piece : m_pieces) {
    const char* value = nullptr;
    switch (piece.field) {
      case Field::Movie: value = tag.GetMovie(); break;
      case Field::Author: value = tag.GetAuthor(); break;
      case Field::Year: value = tag.GetYear(); break;
      case Field::Comment: value = tag.GetComment(); break;
      case Field::Genre: value = genreName(genreIndexOf(tag.GetGenre())); break;
      case Field::Rating: value = ratingName(tag.GetRating()); break;
      case Field::Ignored: value = ""; break;
      case Field::None: value = piece.text.c_str(); break;
    }
    if (!value || (!*value && piece.field != Field::Ignored && piece.field != Field::None)) return false;
    name += value;
  }
  return true;
}

}  // namespace velmora
