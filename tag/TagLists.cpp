#include "TagLists.h"

#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

template <std::size_t N>
const char* nameAt(const std::array<const char*, N>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)] : nullptr;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <std::size_t N>
int indexOf(const std::array<const char*, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (equalIgnoringAsciiCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

const char* genreName(int index) { return nameAt(kGenreNames, index); }
const char* ratingName(int index) { return nameAt(kRatingNames, index); }

int findGenre(std::string_view name) { return indexOf(kGenreNames, name); }
int findRating(std::string_view name) { return indexOf(kRatingNames, name); }

std::string formatGenreIndex(int index) {
  const char* format = index < 10 ? "00%d" : index < 100 ? "0%d" : "%d";
  char text[16];
  std::snprintf(text, sizeof text, format, index);
  return text;
}

// Three digits, as every writer stores the field, are read without the library's locale-aware parse.
int genreIndexOf(const char* genreField) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* f = genreField;
  if (isDigit(f[0]) && isDigit(f[1]) && isDigit(f[2]) && !isDigit(f[3]))
    return (f[0] - '0') * 100 + (f[1] - '0') * 10 + (f[2] - '0');
  return std::atoi(genreField);
}

}  // namespace velmora
