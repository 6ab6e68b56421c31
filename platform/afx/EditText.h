// The text an edit control shows for a string of the program's narrow text, and back. One
// implementation per system (posix/, windows/).
#pragma once

#include <windows.h>

#include "CString.h"

class EditText {
public:
  static void Set(HWND control, const CString& text);
  static CString Get(HWND control);
};
