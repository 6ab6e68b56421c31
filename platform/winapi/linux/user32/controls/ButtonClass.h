// The "BUTTON" window class: one class name for three controls, told apart by the BS_ kind.
#pragma once

#include "user32/controls/ControlFactory.h"

namespace winapi {

// The BS_ kind of a "BUTTON" style: push button, default push button, check box, group box, ...
inline DWORD buttonKind(DWORD style) { return style & 0x0F; }

Window* makeButtonControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

}  // namespace winapi
