#include "MultiByteText.h"

#include <cstring>

namespace {

char asciiLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace

// Searches go byte by byte, right for UTF-8, in which no byte of a character is taken for another;
// a legacy code page only gives tag text its reading, so there is no multibyte code page to set.
void MultiByteText::UseAnsiCodePage() {}

std::size_t MultiByteText::Find(const std::string& text, char ch, std::size_t start) { return text.find(ch, start); }

std::size_t MultiByteText::Find(const std::string& text, const char* needle, std::size_t start) {
  return text.find(needle, start);
}

std::size_t MultiByteText::ReverseFind(const std::string& text, char ch) { return text.rfind(ch); }

int MultiByteText::Compare(const char* left, const char* right) { return std::strcmp(left, right); }

void MultiByteText::MakeLower(std::string& text) {
  for (char& ch : text) ch = asciiLower(ch);
}

int MultiByteText::CompareNoCase(const char* left, const char* right) {
  const auto* a = reinterpret_cast<const unsigned char*>(left);
  const auto* b = reinterpret_cast<const unsigned char*>(right);
  for (;; ++a, ++b) {
    const auto x = static_cast<unsigned char>(asciiLower(static_cast<char>(*a)));
    const auto y = static_cast<unsigned char>(asciiLower(static_cast<char>(*b)));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}
