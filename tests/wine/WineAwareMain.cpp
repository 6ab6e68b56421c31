// The main of every Windows test program. It registers the common controls, as the class
// library's WinMain does for the program. Under Wine it leaves out the tests that check a
// documented Windows behaviour that Wine does not share, and names the difference; the tests
// themselves keep stating what Windows does.
#include "UnderWine.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

struct WineDifference {
  const char* test;
  const char* difference;
};

constexpr WineDifference kWineDifferences[] = {
    {"CFileTest.ConstructorRaisesFileExceptionNamingTheFile",
     "FormatMessage gives Wine's own texts (\"File not found.\"), not Windows' (\"The system cannot find the "
     "file specified.\")"},
    {"ControlsTest.ComboSelectionInsideAndOutsideTheList",
     "CB_SETCURSEL with an index past the end keeps the old selection; Windows removes it"},
};

// Adds the differences to the negative part of the filter, reporting those the run asked for
// in the form ctest counts as skipped.
void leaveOutWineDifferences() {
  std::string filter = GTEST_FLAG_GET(filter);
  const bool hasNegative = filter.find('-') != std::string::npos;
  for (std::size_t i = 0; i < std::size(kWineDifferences); ++i) {
    const WineDifference& known = kWineDifferences[i];
    if (filter == "*" || filter.find(known.test) != std::string::npos)
      std::printf("[  SKIPPED ] %s: known Wine difference: %s\n", known.test, known.difference);
    filter += (i == 0 && !hasNegative) ? "-" : ":";
    filter += known.test;
  }
  GTEST_FLAG_SET(filter, filter);
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  testing::InitGoogleTest(&argc, argv);
  if (velmora::test::runningUnderWine() && !GTEST_FLAG_GET(list_tests)) leaveOutWineDifferences();
  return RUN_ALL_TESTS();
}
