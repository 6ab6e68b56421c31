// One control of a dialog template, as the script places it.
#pragma once

#include <windows.h>

#include <string>

namespace winapi {

struct DialogControl {
  std::string className;  // "BUTTON", "EDIT", "COMBOBOX", "STATIC" or what CONTROL names
  std::string text;       // bytes; for an icon the resource name, e.g. "128"
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

}  // namespace winapi
