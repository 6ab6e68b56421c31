// Prints where the parts of a top-level window are on the screen, for tests that check where a menu
// opens: window_places TITLE prints "client L T R B" (the client area), "focus L T R B" (the
// control with the window thread's focus), "control ID L T R B" for each visible control and
// "menu L T R B" for each popup menu shown. X11 sees only the outer window, and not its controls.
#include <windows.h>

#include <cstdio>

namespace {

void printRect(const char* what, const RECT& rect) {
  std::printf("%s %ld %ld %ld %ld\n", what, rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
  RECT rect{};
  if (!IsWindowVisible(control) || !GetWindowRect(control, &rect)) return TRUE;
  char what[32];
  std::snprintf(what, sizeof what, "control %d", GetDlgCtrlID(control));
  printRect(what, rect);
  return TRUE;
}

BOOL CALLBACK printMenu(HWND window, LPARAM) {
  char kind[16] = {};
  RECT rect{};
  GetClassNameA(window, kind, sizeof kind);
  if (lstrcmpA(kind, "#32768") == 0 && IsWindowVisible(window) && GetWindowRect(window, &rect)) printRect("menu", rect);
  return TRUE;
}

void printWindow(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  printRect("client", client);
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  RECT focus{};
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus &&
      GetWindowRect(thread.hwndFocus, &focus))
    printRect("focus", focus);
  EnumChildWindows(window, printControl, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND window = FindWindowA(nullptr, argv[1]);
  if (!window) return 1;
  printWindow(window);
  EnumWindows(printMenu, 0);
  std::fflush(stdout);
  return 0;
}
