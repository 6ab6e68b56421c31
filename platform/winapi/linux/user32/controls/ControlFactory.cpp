/*
 * Finds the function that builds a control from the window class name in a dialog template, by a
 * linear search through a fixed table. A class can be created by name only if it has a row there.
 */
#include "user32/controls/ControlFactory.h"

#include "comctl32/TreeViewControl.h"
#include "user32/controls/ButtonClass.h"
#include "user32/controls/ComboBoxControl.h"
#include "user32/controls/EditControl.h"
#include "user32/controls/StaticControl.h"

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
    // Case is ignored, so "button" finds the "BUTTON" row.
    if (strcasecmp(controlClass.name, className.c_str()) == 0) return controlClass.maker;
  }
  return nullptr;
}

}  // namespace winapi
