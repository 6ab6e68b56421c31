/*
 * Maps a window class name to the function that makes such a control, by a linear search through a
 * fixed table.
 */
#include "ControlFactory.h"

#include "ButtonControls.h"
#include "ComboBoxControl.h"
#include "EditControl.h"
#include "StaticControl.h"
#include "TreeViewControl.h"

#include <strings.h>

namespace winapi {
namespace {

struct ControlClass {
  const char* name;
  ControlMaker maker;
};

constexpr ControlClass kControlClasses[] = {
    {"BUTTON", makeButtonControl},
    {"EDIT", makeEditControl},
    {"COMBOBOX", makeComboBoxControl},
    {"STATIC", makeStaticControl},
    {"SysTreeView32", makeTreeViewControl},
};

}  // namespace

ControlMaker findControlMaker(const std::string& className) {
  for (const ControlClass& controlClass : kControlClasses) {
    // Case is ignored, as in Windows class names: "Button" finds "BUTTON".
    if (strcasecmp(controlClass.name, className.c_str()) == 0) return controlClass.maker;
  }
  // Callers must check for null before calling the result.
  return nullptr;
}

}  // namespace winapi
