// The main of every Windows test program. It registers the common controls, as the class
// library's WinMain does for the program. A test of a documented Windows behaviour that Wine does
// not share skips that case itself, naming the difference (UnderWine.h).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
