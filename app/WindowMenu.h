// The window's own menu where a context menu is asked for (WM_CONTEXTMENU: a right click on the
// background, Shift+F10 or the Menu key), with the entries and commands of Alt+Space's. The Linux
// services' default dialog processing opens it; Windows' does not, so there it opens from here.
#pragma once

#include <afxwin.h>

namespace velmora {

// False when default processing opens it. `where` is the message's lParam: a point on the screen,
// or -1 from the keyboard, which opens the menu at the focused control.
bool openWindowMenu(CWnd& dialog, LPARAM where);

// Whether a key the tree reports (TVN_KEYDOWN) asks for the window menu: Wine's tree view keeps
// Shift+F10 to itself and only reports it, where Windows' passes it on as WM_CONTEXTMENU.
bool isTreeMenuKey(const NMHDR& notification);

}  // namespace velmora
