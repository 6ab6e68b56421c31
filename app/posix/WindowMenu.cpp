#include "WindowMenu.h"

namespace velmora {

bool openWindowMenu(CWnd&, LPARAM) { return false; }

}  // namespace velmora
