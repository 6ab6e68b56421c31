#include "FieldEdits.h"

#include "FieldWidths.h"
#include "MovieTag.h"
#include "TagLists.h"
#include "TerminalText.h"
#include "CodePage.h"

#include <charconv>

namespace velmora {

namespace {

struct TextRule {
  const char* name;
  std::size_t width;
  void (CMovieTag::*set)(const char*);
  const char* (CMovieTag::*get)() const;
};

constexpr TextRule kTextRules[FieldEdits::kTextCount] = {
    {"movie", kMovieWidth, &CMovieTag::SetMovie, &CMovieTag::GetMovie},
    {"author", kAuthorWidth, &CMovieTag::SetAuthor, &CMovieTag::GetAuthor},
    {"year", kYearWidth, &CMovieTag::SetYear, &CMovieTag::GetYear},
    {"comment", kCommentWidth, &CMovieTag::SetComment, &CMovieTag::GetComment},
};

// Digits with an optional sign: a number, whether or not it fits an int.
bool isNumber(const std::string& text) {
  const std::size_t digits = text.find_first_not_of("+-") == 1 ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// False when the number does not fit an int.
bool numberValue(const std::string& text, int& number) {
  const char* start = text.data() + (text[0] == '+' ? 1 : 0);
  return std::from_chars(start, text.data() + text.size(), number).ec == std::errc{};
}

}  // namespace

bool FieldEdits::empty() const {
  for (const auto& text : m_texts)
    if (text) return false;
  return !m_genre && !m_rating;
}

bool FieldEdits::gives(int field) const {
  if (field < kTextCount) return m_texts[field].has_value();
  return (field == kTextCount ? m_genre : m_rating).has_value();
}

void FieldEdits::overrideWith(const FieldEdits& other) {
  for (int field = 0; field < kTextCount; ++field)
    if (other.m_texts[field]) m_texts[field] = other.m_texts[field];
  if (other.m_genre) m_genre = other.m_genre;
  if (other.m_rating) m_rating = other.m_rating;
  for (int field = 0; field < kFieldCount; ++field) m_leftAsIs[field] = m_leftAsIs[field] && !gives(field);
}

std::string FieldEdits::leftAsIs() const {
  static constexpr const char* kNames[kFieldCount] = {"movie", "author", "year", "comment", "genre", "rating"};
  std::string names;
  for (int field = 0; field < kFieldCount; ++field)
    if (m_leftAsIs[field]) names += (names.empty() ? "" : ", ") + std::string(kNames[field]);
  return names;
}

// A number names what the file holds even outside the list, so a foreign value goes back as it was.
bool FieldEdits::sameListed(const std::optional<std::string>& value, int current, int (*find)(std::string_view)) {
  if (!value) return false;
  int number = -1;
  return isNumber(*value) ? numberValue(*value, number) && number == current : find(*value) == current;
}

// A text equal to the field's bytes, or to the reading `show` printed of them (CSV holds no other
// form of bytes that are not UTF-8), names what the file holds.
bool FieldEdits::sameText(const std::optional<std::string>& value, const char* bytes, const CodePage& codePage) {
  return value && (*value == bytes || *value == codePage.narrowToUtf8(bytes));
}

void FieldEdits::dropUnchanged(const CMovieTag& tag, const CodePage& codePage) {
  for (int field = 0; field < kTextCount; ++field)
    if (sameText(m_texts[field], (tag.*kTextRules[field].get)(), codePage)) m_texts[field].reset();
  if (sameListed(m_genre, genreIndexOf(tag.GetGenre()), findGenre)) m_genre.reset();
  if (sameListed(m_rating, tag.GetRating(), findRating)) m_rating.reset();
}

bool FieldEdits::validateText(Text field, std::string& problem) const {
  const TextRule& rule = kTextRules[field];
  const std::optional<std::string>& value = m_texts[field];
  // A NUL would end the text early, so the rest would be dropped without a word.
  if (value && value->find('\0') != std::string::npos) {
    problem = std::string(rule.name) + " contains a NUL byte";
    return false;
  }
  if (!value || value->size() <= rule.width) return true;
  problem = std::string(rule.name) + " is " + std::to_string(value->size()) + " bytes; the field holds " +
            std::to_string(rule.width);
  return false;
}

bool FieldEdits::resolve(const std::optional<std::string>& value, const char* what,
                         int (*find)(std::string_view), int count, int& index, std::string& problem) {
  if (!value) return true;
  if (!isNumber(*value)) {
    index = find(*value);
    if (index >= 0) return true;
    problem = "unknown " + std::string(what) + " " + TerminalText::quoted(*value) + " (see velmora-tag " + what + "s)";
    return false;
  }
  if (numberValue(*value, index) && index >= 0 && index < count) return true;
  problem = std::string(what) + " " + *value + " is outside the list (0-" + std::to_string(count - 1) + ")";
  return false;
}

bool FieldEdits::validate(std::string& problem) {
  for (int field = 0; field < kTextCount; ++field)
    if (!validateText(static_cast<Text>(field), problem)) return false;
  return resolve(m_genre, "genre", findGenre, static_cast<int>(kGenreNames.size()), m_genreIndex, problem) &&
         resolve(m_rating, "rating", findRating, static_cast<int>(kRatingNames.size()), m_ratingIndex, problem);
}

void FieldEdits::applyTo(CMovieTag& tag) const {
  for (int field = 0; field < kTextCount; ++field)
    if (m_texts[field]) (tag.*kTextRules[field].set)(m_texts[field]->c_str());
  if (m_genre) tag.SetGenre(formatGenreIndex(m_genreIndex).c_str());
  if (m_rating) tag.SetRating(m_ratingIndex);
}

}  // namespace velmora
