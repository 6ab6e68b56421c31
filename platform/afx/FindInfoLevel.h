// How CFileFind asks the system for a folder's entries, and how much of each entry the answer
// holds. Windows lists every entry's whole data at no extra cost; on Linux that takes a status
// read per entry, several times the listing itself, so there only names and kinds are listed and
// CFileFind reads the rest of an entry when a caller asks for it.
#pragma once

#include <windows.h>

class FindInfoLevel {
public:
  static FINDEX_INFO_LEVELS level();
  // Whether the listed data answers for these attribute bits; the size and times come with all bits.
  static bool answers(DWORD attributeMask);
};
