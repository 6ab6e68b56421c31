#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora::test {

// Wine, the Windows tests' host here, differs from Windows in a few points. A test of such a
// point states the documented behaviour and skips under Wine, naming the difference.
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

#define VELMORA_SKIP_UNDER_WINE(difference) \
  if (::velmora::test::runningUnderWine()) GTEST_SKIP() << "known Wine difference: " << difference

#define VELMORA_SKIP_UNDER_WINE_AS_ROOT(difference) \
  if (::velmora::test::runningUnderWineAsRoot()) GTEST_SKIP() << "known Wine difference, run as root: " << difference
