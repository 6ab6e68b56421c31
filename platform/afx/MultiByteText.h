// Searches and comparisons of narrow text as the runtime's multibyte code page reads it: under a
// double-byte code page (932 and the like) a trail byte that equals '\\' or '.' is half of a
// character, not a separator or a period. One implementation per system: on Windows the runtime's
// _mbs functions, with the code page set to the ANSI one at start-up; on Linux byte by byte, as in
// UTF-8 no byte of a longer character equals an ASCII one.
#pragma once

#include <cstddef>
#include <string>

class MultiByteText {
public:
  // The start-up step: the runtime's multibyte code page becomes the system's ANSI code page.
  static void UseAnsiCodePage();

  // Positions in bytes, std::string::npos when not found.
  static std::size_t Find(const std::string& text, char ch, std::size_t start);
  static std::size_t Find(const std::string& text, const char* needle, std::size_t start);
  static std::size_t ReverseFind(const std::string& text, char ch);
  static int Compare(const char* left, const char* right);
  // Letters compared without their case.
  static int CompareNoCase(const char* left, const char* right);
  // ASCII letters lowered, never the trail byte of a character.
  static void MakeLower(std::string& text);
};
