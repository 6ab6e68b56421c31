#include "WindowMenu.h"

#include <commctrl.h>
#include <windowsx.h>

namespace velmora {
namespace {

bool isFromKeyboard(LPARAM where) { return LOWORD(where) == 0xFFFF && HIWORD(where) == 0xFFFF; }

// The focused control's corner, or the client area's when the focus is elsewhere.
POINT focusedControlCorner(HWND dialog) {
  const HWND focused = ::GetFocus();
  RECT control{};
  if (focused && ::IsChild(dialog, focused) && ::GetWindowRect(focused, &control)) return {control.left, control.top};
  POINT corner{0, 0};
  ::ClientToScreen(dialog, &corner);
  return corner;
}

}  // namespace

bool openWindowMenu(CWnd& dialog, LPARAM where) {
  CMenu* menu = dialog.GetSystemMenu(FALSE);
  if (!menu) return false;
  const POINT at =
      isFromKeyboard(where) ? focusedControlCorner(dialog.m_hWnd) : POINT{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  // The choice is sent as the system sends one from its own menu, so OnSysCommand sees the same.
  const UINT command = static_cast<UINT>(
      ::TrackPopupMenu(*menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog.m_hWnd, nullptr));
  if (command != 0) dialog.SendMessage(WM_SYSCOMMAND, command, 0);
  return true;
}

bool isTreeMenuKey(const NMHDR& notification) {
  const auto& key = reinterpret_cast<const NMTVKEYDOWN&>(notification);
  return key.wVKey == VK_F10 && ::GetKeyState(VK_SHIFT) < 0;
}

}  // namespace velmora
