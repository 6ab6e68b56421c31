// The six fields of a tag, one row each. Options, printers, readers, patterns and the editor's
// form all walk this table, so a field is described once.
#pragma once

#include "FieldWidths.h"
#include "MovieTag.h"
#include "TagLists.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace velmora {

// Rows in the order the fields lie in the trailer.
enum class FieldId : std::size_t { Movie, Author, Year, Comment, Genre, Rating };

// A genre is stored as three digits of its list number, a rating as one signed byte.
enum class FieldKind { Text, Genre, Rating };

struct TagField {
  FieldId id;
  std::string_view name;   // in options, records, patterns and messages
  std::string_view label;  // in text output
  FieldKind kind;
  std::size_t offset;  // in the trailer
  std::size_t width;
  std::size_t formRow;  // top to bottom on the editor's form, as text output lists them
  // Text and genre: the field's bytes. Rating: its number.
  const char* (CMovieTag::*text)() const;
  void (CMovieTag::*setText)(const char*);
  int (CMovieTag::*number)() const;
  void (CMovieTag::*setNumber)(int);
  std::span<const char* const> list;  // the names of a listed field's numbers

  bool isListed() const { return kind != FieldKind::Text; }
  // The number the file holds: a genre read as the editor reads it, or the rating.
  int listNumber(const CMovieTag& tag) const;
  // Whether the field holds its number as the format writes it: a genre's three digits. A genre
  // field that does not is shown by its bytes, so they come back exactly.
  bool holdsDigits(const CMovieTag& tag) const;
  // A text or genre field with no bytes; an empty genre field names no genre.
  bool isEmpty(const CMovieTag& tag) const { return text && !*(tag.*text)(); }
  void setListNumber(CMovieTag& tag, int number) const;
  // Null outside the list.
  const char* nameOf(int number) const;
  // The number of a name, ignoring ASCII case; -1 when the list has no such name.
  int find(std::string_view wanted) const;
};

inline constexpr std::size_t kFieldCount = 6;

inline constexpr std::array<TagField, kFieldCount> kTagFields{{
    {FieldId::Movie, "movie", "Movie", FieldKind::Text, 0, kMovieWidth, 0, &CMovieTag::GetMovie,
     &CMovieTag::SetMovie, nullptr, nullptr, {}},
    {FieldId::Author, "author", "Author", FieldKind::Text, 32, kAuthorWidth, 1, &CMovieTag::GetAuthor,
     &CMovieTag::SetAuthor, nullptr, nullptr, {}},
    {FieldId::Year, "year", "Year", FieldKind::Text, 60, kYearWidth, 2, &CMovieTag::GetYear, &CMovieTag::SetYear,
     nullptr, nullptr, {}},
    {FieldId::Comment, "comment", "Comment", FieldKind::Text, 64, kCommentWidth, 5, &CMovieTag::GetComment,
     &CMovieTag::SetComment, nullptr, nullptr, {}},
    {FieldId::Genre, "genre", "Genre", FieldKind::Genre, 112, kGenreWidth, 3, &CMovieTag::GetGenre,
     &CMovieTag::SetGenre, nullptr, nullptr, kGenreNames},
    {FieldId::Rating, "rating", "Rating", FieldKind::Rating, 115, 1, 4, nullptr, nullptr, &CMovieTag::GetRating,
     &CMovieTag::SetRating, kRatingNames},
}};

constexpr const TagField& tagField(FieldId id) { return kTagFields[static_cast<std::size_t>(id)]; }

// The rows by their place on the form.
consteval std::array<const TagField*, kFieldCount> fieldsInFormOrder() {
  std::array<const TagField*, kFieldCount> rows{};
  for (const TagField& field : kTagFields) rows[field.formRow] = &field;
  return rows;
}
inline constexpr std::array<const TagField*, kFieldCount> kFormOrder = fieldsInFormOrder();

// Null when no field has that name.
const TagField* findTagField(std::string_view name);

consteval bool rowsAreInOrder() {
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (static_cast<std::size_t>(kTagFields[i].id) != i) return false;
  return true;
}
static_assert(rowsAreInOrder(), "each row sits at its field's number");

}  // namespace velmora
