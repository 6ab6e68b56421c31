// The common controls need no registration here: every control class is built in.
#include <commctrl.h>

#include "qt/Application.h"

void WINAPI InitCommonControls() { winapi::ensureApplication(); }

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  winapi::ensureApplication();
  return TRUE;
}
