// How Linux spells paths. Everything that builds, splits or compares paths takes it from here
// (windows/include has Windows' rules).
#pragma once

#include "CString.h"

inline constexpr char kPathSeparator = '/';

// Linux's file names keep case apart.
inline bool samePathName(const CString& a, const CString& b) { return a == b; }
