// Shell services: display names and icons of files, folders and drives; the desktop folder.
#include "testing/ImageListTesting.h"
#include "TempFolder.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

struct Described {
  DWORD_PTR result;
  std::string name;
  std::uint64_t icon;  // serial of the icon, 0 for none
};

Described describe(const std::string& path, UINT extraFlags = 0) {
  SHFILEINFOA info{};
  const DWORD_PTR result =
      SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON | extraFlags);
  Described described{result, info.szDisplayName, velmoraIconSerial(info.hIcon)};
  DestroyIcon(info.hIcon);
  return described;
}

TEST(ShellFileInfo, DisplayNameIsTheObjectsOwnNameByteForByte) {
  TempFolder folder;
  struct Case {
    std::string path;
    std::string name;
  };
  const Case cases[] = {
      {folder.file("Clip One.avi"), "Clip One.avi"},
      {folder.file("caf\xe9-\xff.mkv"), "caf\xe9-\xff.mkv"},
      {folder.folder("Movies"), "Movies"},
      {folder.folder("Movies") + "/", "Movies"},
      {folder.file(".hidden"), ".hidden"},
  };
  for (const Case& c : cases) {
    const Described described = describe(c.path);
    EXPECT_NE(described.result, 0u) << c.path;
    EXPECT_EQ(described.name, c.name) << c.path;
    EXPECT_NE(described.icon, 0u) << c.path;
  }
}

TEST(ShellFileInfo, AnObjectThatDoesNotExistGetsNoNameAndNoIcon) {
  TempFolder folder;
  SHFILEINFOA info{};
  std::strcpy(info.szDisplayName, "stale");
  info.hIcon = reinterpret_cast<HICON>(1);
  EXPECT_EQ(SHGetFileInfoA((folder / "gone.avi").c_str(), 0, &info, sizeof info,
                           SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON),
            0u);
  EXPECT_STREQ(info.szDisplayName, "");
  EXPECT_EQ(info.hIcon, nullptr);
}

TEST(ShellFileInfo, IconsFollowTheKindOfObjectAndAreSharedPerType) {
  TempFolder folder;
  const Described avi = describe(folder.file("a.avi"));
  const Described otherAvi = describe(folder.file("B.AVI"));
  const Described text = describe(folder.file("notes.txt"));
  const Described closed = describe(folder.folder("sub"));
  const Described open = describe(folder.folder("sub"), SHGFI_OPENICON);
  const Described drive = describe("/");

  EXPECT_EQ(avi.icon, otherAvi.icon);
  EXPECT_NE(avi.icon, text.icon);
  EXPECT_NE(closed.icon, open.icon);
  EXPECT_NE(closed.icon, avi.icon);
  EXPECT_NE(drive.icon, closed.icon);
  EXPECT_EQ(describe(folder.file("a.avi"), SHGFI_OPENICON).icon, avi.icon);
}

TEST(ShellFileInfo, DriveRootIsNamedByItsLabelOrMountPoint) {
  const Described root = describe("/");
  EXPECT_NE(root.result, 0u);
  EXPECT_FALSE(root.name.empty());
  EXPECT_NE(root.icon, 0u);
}

TEST(ExtractIcon, DesktopAndComputerIconsOfTheShellLibrary) {
  HICON desktop = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
  HICON computer = ExtractIconA(GetModuleHandleA(nullptr), "SHELL32.DLL", 15);
  HICON again = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
  EXPECT_NE(desktop, nullptr);
  EXPECT_NE(computer, nullptr);
  EXPECT_NE(velmoraIconSerial(desktop), velmoraIconSerial(computer));
  EXPECT_EQ(velmoraIconSerial(desktop), velmoraIconSerial(again));
  EXPECT_EQ(ExtractIconA(nullptr, "shell32.dll", 9999), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, "other.dll", 34), nullptr);
  for (HICON icon : {desktop, computer, again}) EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(desktop));
}

// Runs with HOME and the XDG configuration pointed into a temporary folder.
class DesktopFolderTest : public testing::Test {
protected:
  void SetUp() override {
    saveVariable("HOME", m_home);
    saveVariable("XDG_CONFIG_HOME", m_config);
    setenv("HOME", m_folder.path().c_str(), 1);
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
    CoTaskMemFree(idList);
    return path;
  }

  TempFolder m_folder;

private:
  static void saveVariable(const char* name, std::optional<std::string>& saved) {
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
  EXPECT_EQ(describe(desktopPath()).name, "Desktop");
}

TEST_F(DesktopFolderTest, FollowsUserDirsAndFallsBackToHome) {
  EXPECT_EQ(desktopPath(), m_folder.path());  // no desktop folder at all

  const std::string desktop = m_folder.folder("Bureau");
  std::ofstream(m_folder / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
  EXPECT_EQ(desktopPath(), desktop);
}

}  // namespace
