#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora::test {

// Wine, the Windows tests' host here, differs from Windows in a few points (VELMORA_WINE_DIFFERS).
inline bool runningUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

// Wine keeps the read-only attribute in the Unix mode bits, which do not bind root. A Windows
// program cannot ask for its Unix user: the test run names it (scripts/wine-tests.sh).
inline bool runningUnderWineAsRoot() {
#ifdef _WIN32
  char uid[16] = {};
  const DWORD length = GetEnvironmentVariableA("VELMORA_UNIX_UID", uid, sizeof uid);
  return runningUnderWine() && length == 1 && uid[0] == '0';
#else
  return false;
#endif
}

}  // namespace velmora::test

// Where Wine differs from Windows, a test states what Windows does and, just before, what Wine
// does instead: under Wine the test checks that (wineShows) and skips, naming the difference; a
// Wine that behaves as Windows there fails the test, so that the check is looked at again.
// Elsewhere wineShows is not evaluated.
#define VELMORA_WINE_DIFFERS(wineShows, difference) \
  VELMORA_WINE_DIFFERS_WHEN(::velmora::test::runningUnderWine(), wineShows, "known Wine difference: ", difference)

#define VELMORA_WINE_AS_ROOT_DIFFERS(wineShows, difference)                                             \
  VELMORA_WINE_DIFFERS_WHEN(::velmora::test::runningUnderWineAsRoot(), wineShows,                      \
                            "known Wine difference, run as root: ", difference)

#define VELMORA_WINE_DIFFERS_WHEN(underWine, wineShows, kind, difference)                        \
  do {                                                                                           \
    if (underWine) {                                                                             \
      if (!(wineShows)) FAIL() << "Wine now behaves as Windows, so drop this check: " << difference; \
      GTEST_SKIP() << kind << difference;                                                        \
    }                                                                                            \
  } while (false)
