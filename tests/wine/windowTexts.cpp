// Prints the title and the text of every visible control of the top-level windows whose title
// starts with the argument, one a line, a check box or radio button that is set with "[x] " before
// it: window_texts "Velmora 1.0.0.1 Setup". The setup tests read a page with it, as X11 sees only
// the outer window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK printControl(HWND control, LPARAM) {
  if (!IsWindowVisible(control)) return TRUE;
  char text[512] = {};
  if (GetWindowTextA(control, text, sizeof text) == 0) return TRUE;
  char kind[16] = {};
  GetClassNameA(control, kind, sizeof kind);
  const bool set = lstrcmpiA(kind, "Button") == 0 && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  std::printf("%s%s\n", set ? "[x] " : "", text);
  return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM title) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  // A page may add its own words to the title ("... Setup: License Agreement").
  if (IsWindowVisible(window) && std::string(text).starts_with(*reinterpret_cast<const std::string*>(title))) {
    std::printf("%s\n", text);
    EnumChildWindows(window, printControl, 0);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string title = argv[1];
  EnumWindows(printWindow, reinterpret_cast<LPARAM>(&title));
  return 0;
}
