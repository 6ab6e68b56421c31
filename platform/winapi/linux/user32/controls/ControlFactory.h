// Dialog templates name their controls by window class; each control kind has a maker that builds
// it from one template entry.
#pragma once

#include <windows.h>

#include <string>

class QWidget;

namespace winapi {

class Window;

// One control of a dialog template, placed in pixels.
struct ControlTemplate {
  std::string className;  // as written in the template, e.g. "SysTreeView32", "BUTTON"
  std::string text;       // bytes
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT pixels{};          // position and size in pixels, already converted from dialog units
};

using ControlMaker = Window* (*)(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

// Class names compare case-insensitively, as on Windows; null for a class nobody makes.
ControlMaker findControlMaker(const std::string& className);

}  // namespace winapi
