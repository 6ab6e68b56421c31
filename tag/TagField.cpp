/*
 * Lets callers treat a tag's listed fields as numbers, though the genre is kept as digits in text
 * and the others as an int. Each call reaches the tag through the accessor pointers the field
 * holds. findTagField() picks the field, find() turns a name into a number for setListNumber(),
 * and nameOf() turns listNumber() back into a name.
 */
#include "TagField.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

int TagField::listNumber(const CMovieTag& tag) const {
  return kind == FieldKind::Genre ? genreIndexOf((tag.*text)()) : (tag.*number)();
}

// Genre text such as "abc" reads as 0 in listNumber(), just like "000"; this tells them apart.
bool TagField::holdsDigits(const CMovieTag& tag) const {
  if (kind != FieldKind::Genre) return true;
  const char* digits = (tag.*text)();
  return std::strlen(digits) == kGenreWidth && std::all_of(digits, digits + kGenreWidth, [](char c) { return c >= '0' && c <= '9'; });
}

void TagField::setListNumber(CMovieTag& tag, int value) const {
  if (kind == FieldKind::Genre)
    (tag.*setText)(formatGenreIndex(value).c_str());
  else
    (tag.*setNumber)(value);
}

const char* TagField::nameOf(int value) const {
  return value >= 0 && static_cast<std::size_t>(value) < list.size() ? list[static_cast<std::size_t>(value)] : nullptr;
}

// The first match wins; -1 means none, which nameOf() answers with nullptr.
int TagField::find(std::string_view wanted) const {
  const auto found = std::ranges::find_if(list, [&](const char* entry) { return equalIgnoringAsciiCase(entry, wanted); });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

const TagField* findTagField(std::string_view name) {
  const auto found = std::ranges::find(kTagFields, name, &TagField::name);
  return found == kTagFields.end() ? nullptr : &*found;
}

}  // namespace velmora
