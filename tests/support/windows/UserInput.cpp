// Keys are posted to the focused control as the keyboard driver would queue them, and
// TranslateMessage makes the characters: synthesised input (keybd_event) reaches the window only
// in part under Wine on a bare X server.
#include "UserInput.h"

#include <stdexcept>

namespace velmora::test {
namespace {

void postKey(UINT down, BYTE key, LPARAM context) {
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
  constexpr LPARAM kReleased = (1L << 30) | (1L << 31);
  PostMessageA(target, down, key, 1 | scan | context);
  PostMessageA(target, down + 1, key, 1 | scan | context | kReleased);
}

}  // namespace

void queueKey(BYTE key) { postKey(WM_KEYDOWN, key, 0); }

// Alt's keys come as system keys with the context bit.
void queueWith(BYTE modifier, BYTE key) {
  if (modifier != VK_MENU) throw std::invalid_argument("only Alt can be held with posted keys");
  postKey(WM_SYSKEYDOWN, key, KF_ALTDOWN << 16);
}

void settle() {
  MSG message;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
      if (root && IsDialogMessageA(root, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

}  // namespace velmora::test
