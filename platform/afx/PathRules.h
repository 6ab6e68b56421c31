// The path rules of base/PathSyntax.h, which the companion follows too, in the class library's
// terms: the separator, and two names of one file, compared in the text's code page.
#pragma once

#include "CString.h"
#include "PathSyntax.h"

inline const char kPathSeparator = velmora::PathSyntax::separator();

inline bool samePathName(const CString& a, const CString& b) {
  return velmora::PathSyntax::namesIgnoreCase() ? a.CompareNoCase(b) == 0 : a == b;
}
