// The tree tests' entry. On Linux the services read the home and desktop folders on first use, so
// both are pointed at a fresh temporary folder before any test runs; on Windows the tests use the
// desktop folder the shell reports (a fresh Wine prefix's own, see scripts/wine-prefix.sh).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "TreeTestEnvironment.h"

namespace {

std::string g_desktopPath;

#ifdef _WIN32
void findDesktop() {
  char path[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path))) g_desktopPath = path;
}
#else
void pointHomeAndDesktopAt(const std::string& home) {
  g_desktopPath = home + "/Desktop";
  std::filesystem::create_directories(g_desktopPath);
  std::filesystem::create_directories(home + "/.config");
  velmora::test::writeFile(home + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", g_desktopPath.c_str(), 1);
}
#endif

}  // namespace

const std::string& testDesktopPath() { return g_desktopPath; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
  // As the class library's WinMain does for the program.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  findDesktop();
#else
  velmora::test::TempFolder home;
  // Reachable by the ordinary user some cases read as (FolderTreeTest).
  std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
  pointHomeAndDesktopAt(home.path());
#endif
  return RUN_ALL_TESTS();
}
