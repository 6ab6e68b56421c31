// MessageBoxA's box, and where a program that must not block on one (a test) takes it over.
#pragma once

#include <windows.h>

#include <string>

namespace winapi {

using MessageBoxHandler = int (*)(HWND owner, const std::string& text, const std::string& caption, UINT type);

// Shows the box, modal to its owner, and returns the button chosen.
int showMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
// From now on MessageBoxA hands every box to `handler`; null shows them again.
void setMessageBoxHandler(MessageBoxHandler handler);
// How many times MessageBeep sounded.
int beepCount();

}  // namespace winapi
