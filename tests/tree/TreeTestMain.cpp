// The tree tests' entry: the services read the home and desktop folders on first use, so both are
// pointed at a fresh temporary folder before any test runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "TreeTestEnvironment.h"

namespace {

std::string g_desktopPath;

void pointHomeAndDesktopAt(const std::string& home) {
  g_desktopPath = home + "/Desktop";
  std::filesystem::create_directories(g_desktopPath);
  std::filesystem::create_directories(home + "/.config");
  velmora::test::writeFile(home + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", g_desktopPath.c_str(), 1);
}

}  // namespace

const std::string& testDesktopPath() { return g_desktopPath; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  velmora::test::TempFolder home;
  // Reachable by the ordinary user some cases read as (FolderTreeTest).
  std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
  pointHomeAndDesktopAt(home.path());
  return RUN_ALL_TESTS();
}
