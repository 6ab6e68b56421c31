// The common controls need no registration here: every control class is built in. Nor do they
// start the application: the first window does, so a program may answer --help without a display.
#include <commctrl.h>

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  return init != nullptr && init->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
