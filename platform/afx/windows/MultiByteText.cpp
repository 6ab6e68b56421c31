/*
 * Searches, compares and lowers narrow text by characters of the multibyte code page, where a
 * character may take two bytes. UseAnsiCodePage has to run first, since the _mbs functions and
 * _ismbblead follow the code page it sets. Offsets are in bytes, and a start offset must lie on
 * the first byte of a character.
 */
#include "MultiByteText.h"

#include <cstring>
#include <mbctype.h>
#include <mbstring.h>

namespace {

const unsigned char* bytesOf(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Turns a pointer into text's own buffer into an offset, and null into npos.
std::size_t offsetIn(const std::string& text, const unsigned char* found) {
  return found ? static_cast<std::size_t>(found - bytesOf(text.c_str())) : std::string::npos;
}

std::size_t characterLength(char lead) { return _ismbblead(static_cast<unsigned char>(lead)) ? 2 : 1; }

}  // namespace

void MultiByteText::UseAnsiCodePage() { _setmbcp(_MB_CP_ANSI); }

std::size_t MultiByteText::Find(const std::string& text, char ch, std::size_t start) {
  // Keeps the pointer within the buffer; start equal to the size is allowed and meets the
  // terminating null.
  if (start > text.size()) return std::string::npos;
  return offsetIn(text, _mbschr(bytesOf(text.c_str() + start), static_cast<unsigned char>(ch)));
}

// Only at the start of a character (Wine's _mbsstr compares bytes anywhere).
std::size_t MultiByteText::Find(const std::string& text, const char* needle, std::size_t start) {
  const std::size_t length = std::strlen(needle);
  // In code page 932 the bytes 83 5C are one character, so stepping over both keeps 5C from
  // matching a backslash.
  for (std::size_t at = start; at + length <= text.size(); at += characterLength(text[at]))
    if (text.compare(at, length, needle) == 0) return at;
  return std::string::npos;
}

std::size_t MultiByteText::ReverseFind(const std::string& text, char ch) {
  return offsetIn(text, _mbsrchr(bytesOf(text.c_str()), static_cast<unsigned char>(ch)));
}

int MultiByteText::Compare(const char* left, const char* right) { return _mbscmp(bytesOf(left), bytesOf(right)); }

void MultiByteText::MakeLower(std::string& text) {
  // _mbslwr lowers more than ASCII in some code pages; only ASCII letters change, as on Linux.
  for (std::size_t i = 0; i < text.size(); i += characterLength(text[i]))
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

int MultiByteText::CompareNoCase(const char* left, const char* right) {
  return _mbsicmp(bytesOf(left), bytesOf(right));
}
