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

}  // namespace velmora::test

#define VELMORA_SKIP_UNDER_WINE(difference) \
  if (::velmora::test::runningUnderWine()) GTEST_SKIP() << "known Wine difference: " << difference
