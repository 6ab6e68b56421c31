// A path set out on lines for a message box, which draws a word wider than itself (and a long
// path has no spaces) past the edge of the screen. Lines break after a separator where one falls
// within the width, else inside a name, never inside a UTF-8 character.
#pragma once

#include <afxwin.h>

class PathLines {
public:
  static constexpr int kWidth = 64;  // bytes

  static CString Wrapped(const CString& path);
};
