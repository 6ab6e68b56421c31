// A DIALOG or DIALOGEX statement: the window and the controls on it.
#pragma once

#include "resources/DialogControl.h"
#include "resources/ResourceId.h"

#include <windows.h>

#include <string>
#include <vector>

namespace winapi {

struct DialogTemplate {
  ResourceId id;
  bool extended = false;  // DIALOGEX
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string caption;
  int fontPointSize = 0;
  std::string fontName;
  std::vector<DialogControl> controls;
};

}  // namespace winapi
