// MessageBoxA's box. MessageBoxA and MessageBeep themselves are alone in MessageBoxCalls.cpp, so
// that a test program can link recording ones in their place.
#pragma once

#include <windows.h>

#include <string>

namespace winapi {

// Shows the box, modal to its owner, and returns the button chosen.
int showMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
// What MessageBoxA shows for its caption argument.
std::string boxCaption(LPCSTR caption);

}  // namespace winapi
