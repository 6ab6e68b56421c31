// Shell services: display names and icons of files, folders and drives.
#include "IconLook.h"
#include "TestFiles.h"
#include "UnderWine.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using velmora::test::TempFolder;

namespace {

// What one shell query gives, kept as plain values: the name is copied and the icon reduced to its
// look, so results can be compared after the icon handle is gone.
struct Described {
  DWORD_PTR result;
  std::string name;
  IconLook icon;
};

// Asks for name and small icon in one call; extraFlags adds to the fixed flags, as SHGFI_OPENICON
// does below. The info starts zeroed, so the file attributes argument of 0 and every unset field
// are well defined.
Described describe(const std::string& path, UINT extraFlags = 0) {
  SHFILEINFOA info{};
  const DWORD_PTR result =
      SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON | extraFlags);
  // The look has to be taken before DestroyIcon, since the handle means nothing afterwards.
  Described described{result, info.szDisplayName, iconLook(info.hIcon)};
  DestroyIcon(info.hIcon);
  return described;
}

// GetLogicalDriveStringsA writes the roots one after another, each ended by a NUL. Turning the
// buffer into a std::string stops at the first NUL, so only the first root comes back; a buffer
// left untouched gives an empty string.
std::string firstDriveRoot() {
  char roots[4096] = "";
  GetLogicalDriveStringsA(sizeof roots, roots);
  return roots;
}

TEST(ShellFileInfo, DisplayNameIsTheObjectsOwnNameByteForByte) {
  TempFolder folder;
  struct Case {
    std::string path;
    std::string name;
  };
  // The bytes \xe9 and \xff do not form valid UTF-8, so a name that went through a lossy
  // conversion would fail here. A folder path with a trailing separator must give the same name as
  // without it.
  const Case cases[] = {
      {folder.file("Clip One.avi"), "Clip One.avi"},
      {folder.file("caf\xe9-\xff.mkv"), "caf\xe9-\xff.mkv"},
      {folder.folder("Movies"), "Movies"},
      {folder.folder("Movies") + TempFolder::kSeparator, "Movies"},
      {folder.file(".hidden"), ".hidden"},
  };
  for (const Case& c : cases) {
    const Described described = describe(c.path);
    EXPECT_NE(described.result, 0u) << c.path;
    EXPECT_EQ(described.name, c.name) << c.path;
    EXPECT_FALSE(described.icon.empty()) << c.path;
  }
}

TEST(ShellFileInfo, AnObjectThatDoesNotExistGetsNoNameAndNoIcon) {
  TempFolder folder;
  SHFILEINFOA info{};
  // Both output fields start with junk, so the checks below show that a failing call clears them
  // rather than leaving them alone.
  std::strcpy(info.szDisplayName, "stale");
  info.hIcon = reinterpret_cast<HICON>(1);
  EXPECT_EQ(SHGetFileInfoA((folder / "gone.avi").c_str(), 0, &info, sizeof info,
                           SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON),
            0u);
  EXPECT_STREQ(info.szDisplayName, "");
  VELMORA_WINE_DIFFERS(info.hIcon != nullptr, "SHGetFileInfo fails but still hands out an icon");
  EXPECT_EQ(info.hIcon, nullptr);
}

TEST(ShellFileInfo, IconsFollowTheKindOfObjectAndAreSharedPerType) {
  TempFolder folder;
  const Described avi = describe(folder.file("a.avi"));
  // The other name and the upper-case ending must not matter: both files have to get the same icon
  // look.
  const Described otherAvi = describe(folder.file("B.AVI"));
  const Described text = describe(folder.file("notes.txt"));
  const Described closed = describe(folder.folder("sub"));
  const Described open = describe(folder.folder("sub"), SHGFI_OPENICON);
  const Described drive = describe(firstDriveRoot());

  EXPECT_EQ(avi.icon, otherAvi.icon);
  EXPECT_NE(closed.icon, open.icon);
  EXPECT_NE(closed.icon, avi.icon);
  EXPECT_NE(drive.icon, closed.icon);
  // SHGFI_OPENICON changes the picture of a folder but must leave that of a file as it was.
  EXPECT_EQ(describe(folder.file("a.avi"), SHGFI_OPENICON).icon, avi.icon);
  EXPECT_NE(avi.icon, text.icon);
}

TEST(ShellFileInfo, DriveRootIsNamedByItsLabelOrMountPoint) {
  const Described root = describe(firstDriveRoot());
  EXPECT_NE(root.result, 0u);
  EXPECT_FALSE(root.name.empty());
  EXPECT_FALSE(root.icon.empty());
}

TEST(IconExtraction, DesktopAndComputerIconsOfTheShellLibrary) {
  HICON desktop = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
  // The library name is given in the other case on purpose; it has to be matched without regard to
  // case.
  HICON computer = ExtractIconA(GetModuleHandleA(nullptr), "SHELL32.DLL", 15);
  HICON again = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
  EXPECT_NE(desktop, nullptr);
  EXPECT_NE(computer, nullptr);
  EXPECT_NE(iconLook(desktop), iconLook(computer));
  EXPECT_EQ(iconLook(desktop), iconLook(again));
  // An index past the icons and an unknown library both give a null handle.
  EXPECT_EQ(ExtractIconA(nullptr, "shell32.dll", 9999), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, "other.dll", 34), nullptr);
  for (HICON icon : {desktop, computer, again}) EXPECT_TRUE(DestroyIcon(icon));
  // The handles are separate even when they look alike, so each of the three is destroyed once
  // with success, and a second destruction of the same handle must fail.
  EXPECT_FALSE(DestroyIcon(desktop));
}

TEST(DesktopFolder, IsAnExistingFolder) {
  LPITEMIDLIST idList = nullptr;
  char path[MAX_PATH] = "";
  // The caller owns the ID list and frees it with CoTaskMemFree, after the path has been read from
  // it. The assertion stops the test before a null list could be used.
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &idList), S_OK);
  EXPECT_TRUE(SHGetPathFromIDListA(idList, path));
  CoTaskMemFree(idList);
  EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
}

}  // namespace
