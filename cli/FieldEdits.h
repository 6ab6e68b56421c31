#pragma once

#include <optional>
#include <string>

class CMovieTag;

namespace velmora {

class CodePage;

// The field values given to `set`, checked against the trailer's widths and the lists.
// Fields not given are left alone, to the byte.
class FieldEdits {
public:
  enum Text { kMovie, kAuthor, kYear, kComment, kTextCount };

  void setText(Text field, std::string value) { m_texts[field] = std::move(value); }
  void setGenre(std::string value) { m_genre = std::move(value); }
  void setRating(std::string value) { m_rating = std::move(value); }
  // Fields in the order movie, author, year, comment, genre, rating: one that a name pattern
  // found empty is left as it is rather than cleared, unless another source gives it.
  static constexpr int kFieldCount = kTextCount + 2;
  void leaveAsIs(int field) { m_leftAsIs[field] = true; }
  // The fields left as they are, such as "year, genre", for a dry run to name.
  std::string leftAsIs() const;

  bool empty() const;
  // Takes every field `other` gives, over what this one holds.
  void overrideWith(const FieldEdits& other);
  // Leaves out each field whose value the record holds already, as bytes or as their reading in
  // `codePage`: its bytes then stay as they are.
  void dropUnchanged(const CMovieTag& tag, const CodePage& codePage);

  // Resolves names and numbers; false with `problem` describing the first bad value.
  bool validate(std::string& problem);

  // Only after validate() succeeded.
  void applyTo(CMovieTag& tag) const;

private:
  bool gives(int field) const;
  static bool sameText(const std::optional<std::string>& value, const char* bytes, const CodePage& codePage);
  static bool sameListed(const std::optional<std::string>& value, int current, int (*find)(std::string_view));
  bool validateText(Text field, std::string& problem) const;
  static bool resolve(const std::optional<std::string>& value, const char* what, int (*find)(std::string_view),
                      int count, int& index, std::string& problem);

  std::optional<std::string> m_texts[kTextCount];
  std::optional<std::string> m_genre;
  std::optional<std::string> m_rating;
  bool m_leftAsIs[kFieldCount] = {};
  int m_genreIndex = -1;
  int m_ratingIndex = -1;
};

}  // namespace velmora
