#include "user32/controls/ControlFactory.h"

#include "comctl32/TreeViewControl.h"
#include "user32/controls/CheckBoxControl.h"
#include "user32/controls/ComboBoxControl.h"
#include "user32/controls/EditControl.h"
#include "user32/controls/GroupBoxControl.h"
#include "user32/controls/PushButtonControl.h"
#include "user32/controls/StaticControl.h"

#include <strings.h>

namespace winapi {
namespace {

// The "BUTTON" class in its three kinds, as the BS_ kind chooses them.
Window* makeButtonControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget) {
  switch (buttonKind(entry.style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return new CheckBoxControl(entry, parent, parentWidget);
    case BS_GROUPBOX:
      return new GroupBoxControl(entry, parent, parentWidget);
    default:
      return new PushButtonControl(entry, parent, parentWidget);
  }
}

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
    if (strcasecmp(controlClass.name, className.c_str()) == 0) return controlClass.maker;
  }
  return nullptr;
}

}  // namespace winapi
