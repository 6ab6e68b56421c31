// The desktop folder of our Linux services: the XDG desktop directory of the user's home.
#include "TestFiles.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include <stdlib.h>

using velmora::test::TempFolder;

namespace {

// Checks that the shell's desktop folder follows the XDG settings of the user's home. The fixture
// saves HOME and XDG_CONFIG_HOME, points both into a temporary folder and restores them after the
// test, while desktopPath asks the shell by way of an item list. The variables belong to the whole
// process, so these tests must not run beside others in threads.
std::string displayName(const std::string& path) {
  SHFILEINFOA info{};
  SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME);
  return info.szDisplayName;
}

// Runs with HOME and the XDG configuration pointed into a temporary folder.
class DesktopFolderTest : public testing::Test {
protected:
  void SetUp() override {
    saveVariable("HOME", m_home);
    saveVariable("XDG_CONFIG_HOME", m_config);
    setenv("HOME", m_folder.path().c_str(), 1);
    // Also creates the .config folder, into which a test writes user-dirs.dirs.
    setenv("XDG_CONFIG_HOME", m_folder.folder(".config").c_str(), 1);
  }
  void TearDown() override {
    restoreVariable("HOME", m_home);
    restoreVariable("XDG_CONFIG_HOME", m_config);
  }

  static std::string desktopPath() {
    LPITEMIDLIST idList = nullptr;
    char path[MAX_PATH] = "unset";
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &idList), S_OK);
    EXPECT_TRUE(SHGetPathFromIDListA(idList, path));
    // The item list belongs to the caller, who has to free it.
    CoTaskMemFree(idList);
    return path;
  }

  TempFolder m_folder;

private:
  static void saveVariable(const char* name, std::optional<std::string>& saved) {
    // A variable that was not set stays without a value, so restoring removes it instead of
    // leaving it empty.
    if (const char* value = getenv(name)) saved = value;
  }
  static void restoreVariable(const char* name, const std::optional<std::string>& saved) {
    if (saved) setenv(name, saved->c_str(), 1);
    else unsetenv(name);
  }

  std::optional<std::string> m_home;
  std::optional<std::string> m_config;
};

TEST_F(DesktopFolderTest, IsTheXdgDesktopDirectory) {
  const std::string desktop = m_folder.folder("Desktop");
  EXPECT_EQ(desktopPath(), desktop);
  EXPECT_EQ(displayName(desktopPath()), "Desktop");
}

TEST_F(DesktopFolderTest, FollowsUserDirsAndFallsBackToHome) {
  EXPECT_EQ(desktopPath(), m_folder.path());  // no desktop folder at all

  const std::string desktop = m_folder.folder("Bureau");
  std::ofstream(m_folder / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
  // The same process has asked before, so the earlier answer must not be reused.
  EXPECT_EQ(desktopPath(), desktop);
}

}  // namespace
