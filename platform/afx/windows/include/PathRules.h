// How Windows spells paths. Everything that builds, splits or compares paths takes it from here
// (posix/include has Linux's rules).
#pragma once

#include "CString.h"

inline constexpr char kPathSeparator = '\\';

// Windows' file names ignore case.
inline bool samePathName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }
