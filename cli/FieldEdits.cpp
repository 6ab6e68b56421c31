#include "FieldEdits.h"

#include "FieldWidths.h"
#include "MovieTag.h"
#include "TagLists.h"

#include <charconv>

namespace velmora {

namespace {

struct TextRule {
  const char* name;
  std::size_t width;
  void (CMovieTag::*set)(const char*);
};

constexpr TextRule kTextRules[FieldEdits::kTextCount] = {
    {"movie", kMovieWidth, &CMovieTag::SetMovie},
    {"author", kAuthorWidth, &CMovieTag::SetAuthor},
    {"year", kYearWidth, &CMovieTag::SetYear},
    {"comment", kCommentWidth, &CMovieTag::SetComment},
};

// Digits with an optional sign: a number, whether or not it fits an int.
bool isNumber(const std::string& text) {
  const std::size_t digits = text.find_first_not_of("+-") == 1 ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// -1 (outside every list) when the number does not fit.
int numberValue(const std::string& text) {
  int number = -1;
  const char* start = text.data() + (text[0] == '+' ? 1 : 0);
  const auto result = std::from_chars(start, text.data() + text.size(), number);
  return result.ec == std::errc{} ? number : -1;
}

}  // namespace

bool FieldEdits::empty() const {
  for (const auto& text : m_texts)
    if (text) return false;
  return !m_genre && !m_rating;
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
    problem = "unknown " + std::string(what) + " '" + *value + "' (see velmora-tag " + what + "s)";
    return false;
  }
  index = numberValue(*value);
  if (index >= 0 && index < count) return true;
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
