#include "TagLists.h"

#include <cstdio>
#include <cstdlib>

namespace velmora {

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
