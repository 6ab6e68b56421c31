#include "user32/controls/ButtonClass.h"

#include "user32/controls/CheckBoxControl.h"
#include "user32/controls/GroupBoxControl.h"
#include "user32/controls/PushButtonControl.h"

namespace winapi {

Window* makeButtonControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget) {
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

}  // namespace winapi
