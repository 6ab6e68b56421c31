// Makes a dialog and its controls from a template: geometry from dialog units, styles, caption,
// tab order. The dialog's font is the desktop's sans-serif at the template's size, since the
// templates' "MS Sans Serif" does not exist here.
#pragma once

#include "resources/ResourceScript.h"

namespace winapi {

class DialogWindow;
class Window;

// Null when a control names a class nobody makes.
DialogWindow* buildDialog(const DialogTemplate& dialogTemplate, Window* owner, DLGPROC procedure);

}  // namespace winapi
