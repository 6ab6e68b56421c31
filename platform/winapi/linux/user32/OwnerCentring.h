// Puts an owned window's frame on the centre of its owner's frame, as Windows places message
// boxes and owned dialogs. Called as the window is shown, when its size is final but before the
// window manager maps it, so it never appears elsewhere first.
#pragma once

class QWidget;

namespace winapi {

void centreOnOwner(QWidget& window);

}  // namespace winapi
