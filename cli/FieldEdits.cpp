#include "FieldEdits.h"

#include "CodePage.h"
#include "TerminalText.h"

#include <charconv>

namespace velmora {

namespace {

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
  for (const auto& value : m_values)
    if (value) return false;
  return true;
}

void FieldEdits::overrideWith(const FieldEdits& other) {
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (other.m_values[field]) {
      m_values[field] = other.m_values[field];
      m_exact[field] = other.m_exact[field];
    }
    m_leftAsIs[field] = m_leftAsIs[field] && !m_values[field];
  }
}

std::string FieldEdits::leftAsIs() const {
  std::string names;
  for (const TagField& field : kTagFields)
    if (m_leftAsIs[index(field.id)]) names += (names.empty() ? "" : ", ") + std::string(field.name);
  return names;
}

// A number names what the file holds even outside the list, so a foreign value goes back as it
// was. A text equal to the field's bytes, or to the reading `show` printed of them (CSV holds no
// other form of bytes that are not UTF-8), names what the file holds.
bool FieldEdits::holds(const TagField& field, const std::string& value, bool exact, const CMovieTag& tag,
                       const CodePage& codePage) {
  if (exact) return value == (tag.*field.text)();
  if (!field.isListed()) {
    const char* bytes = (tag.*field.text)();
    return value == bytes || value == codePage.narrowToUtf8(bytes);
  }
  const int current = field.listNumber(tag);
  int number = -1;
  return isNumber(value) ? numberValue(value, number) && number == current : field.find(value) == current;
}

void FieldEdits::dropUnchanged(const CMovieTag& tag, const CodePage& codePage) {
  for (const TagField& field : kTagFields) {
    auto& value = m_values[index(field.id)];
    if (value && holds(field, *value, m_exact[index(field.id)], tag, codePage)) value.reset();
  }
}

Expected<void> FieldEdits::checkText(const TagField& field, const std::string& value) {
  // A NUL would end the text early, so the rest would be dropped without a word.
  if (value.find('\0') != std::string::npos) return Unexpected{std::string(field.name) + " contains a NUL byte"};
  if (value.size() <= field.width) return {};
  return Unexpected{std::string(field.name) + " is " + std::to_string(value.size()) + " bytes; the field holds " +
                    std::to_string(field.width)};
}

Expected<int> FieldEdits::resolve(const TagField& field, const std::string& value) {
  const std::string what(field.name);
  if (!isNumber(value)) {
    const int named = field.find(value);
    if (named >= 0) return named;
    return Unexpected{"unknown " + what + " " + TerminalText::quoted(value) + " (see velmora-tag " + what + "s)"};
  }
  const int count = static_cast<int>(field.list.size());
  int number = -1;
  if (numberValue(value, number) && number >= 0 && number < count) return number;
  return Unexpected{what + " " + value + " is outside the list (0-" + std::to_string(count - 1) + ")"};
}

Expected<FieldEdits::Checked> FieldEdits::validate() const {
  Checked checked;
  for (const TagField& field : kTagFields) {
    const auto& value = m_values[index(field.id)];
    if (!value) continue;
    const bool exact = m_exact[index(field.id)];
    int number = -1;
    if (field.isListed() && !exact) {
      const Expected<int> resolved = resolve(field, *value);
      if (!resolved) return Unexpected{resolved.error()};
      number = *resolved;
    } else if (Expected<void> text = checkText(field, *value); !text) {
      return Unexpected{text.error()};
    }
    checked.m_values[index(field.id)] = Checked::Value{*value, number, exact};
  }
  return checked;
}

void FieldEdits::Checked::applyTo(CMovieTag& tag) const {
  for (const TagField& field : kTagFields) {
    const auto& value = m_values[static_cast<std::size_t>(field.id)];
    if (!value) continue;
    if (field.isListed() && !value->exact)
      field.setListNumber(tag, value->number);
    else
      (tag.*field.setText)(value->text.c_str());
  }
}

}  // namespace velmora
