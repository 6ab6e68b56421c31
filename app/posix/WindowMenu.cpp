#include "WindowMenu.h"

namespace velmora {

bool openWindowMenu(CWnd&, LPARAM) { return false; }

// The services open the menu from Shift+F10 before any control sees the key.
bool isTreeMenuKey(const NMHDR&) { return false; }

}  // namespace velmora
