// What Windows does for an owned window (a message box, an owned dialog) that window managers
// do not: it opens centred on its owner and cannot be minimised.
#pragma once

class QWidget;

namespace winapi {

// Puts the window's frame on the centre of its owner's frame. Called as the window is shown,
// when its size is final but before the window manager maps it, so it never appears elsewhere.
void centreOnOwner(QWidget& window);

// Called on a window state change: a minimised window (some managers, openbox among them, offer
// it for every dialog and then hide the owner with it) comes straight back with its owner.
void undoMinimise(QWidget& window);

}  // namespace winapi
