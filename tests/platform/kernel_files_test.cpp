// File attributes, opening files, system error texts and drive roots.
#include "TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(FileAttributes, ReadOnlyWhenNobodyMayWriteEvenForRoot) {
  TempFolder folder;
  struct Case {
    const char* name;
    mode_t mode;
    bool readOnly;
  };
  const Case cases[] = {
      {"mine.avi", 0644, false}, {"locked.avi", 0444, true}, {"nobody.avi", 0000, true}, {"group.avi", 0464, false}};
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name, "x");
    chmod(path.c_str(), c.mode);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << c.name;
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_READONLY) != 0, c.readOnly) << c.name;
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << c.name;
  }
}

TEST(FileAttributes, FolderAndHiddenBits) {
  TempFolder folder;
  EXPECT_NE(GetFileAttributesA(folder.folder("sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(GetFileAttributesA(folder.file(".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(GetFileAttributesA(folder.file("shown").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(FileAttributes, MissingFileOrFolderFails) {
  TempFolder folder;
  EXPECT_EQ(GetFileAttributesA((folder / "missing.avi").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA((folder / "missing/clip.avi").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(CreateFile, OpensExistingFilesAndReportsTheirSize) {
  TempFolder folder;
  const std::string path = folder.file("clip.avi", std::string(300, 'x'));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 300);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));
}

TEST(CreateFile, FailuresNameTheirReasonAndCreateNothing) {
  TempFolder folder;
  const std::string locked = folder.file("locked.avi", "x");
  chmod(locked.c_str(), 0444);
  struct Case {
    std::string path;
    DWORD access;
    DWORD creation;
    DWORD error;
  };
  const Case cases[] = {
      {folder / "missing.avi", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {folder / "missing/clip.avi", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {locked, GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {folder.path(), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {locked, GENERIC_READ, CREATE_NEW, ERROR_FILE_EXISTS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr), INVALID_HANDLE_VALUE) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing.avi"));
  HANDLE readable = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(readable, INVALID_HANDLE_VALUE);
  CloseHandle(readable);
}

TEST(FormatMessage, GivesTheSystemTextOfAnError) {
  char text[256];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr);
  EXPECT_EQ(std::string(text, length), "The system cannot find the file specified.\r\n");
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 999999, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, text, 4, nullptr), 0u);
}

std::vector<std::string> splitRoots(const char* buffer) {
  std::vector<std::string> roots;
  for (const char* root = buffer; *root; root += std::strlen(root) + 1) roots.emplace_back(root);
  return roots;
}

TEST(LogicalDrives, RootComesFirstAndEveryRootEndsWithASlash) {
  char buffer[4096];
  const DWORD length = GetLogicalDriveStringsA(sizeof buffer, buffer);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, sizeof buffer);
  const std::vector<std::string> roots = splitRoots(buffer);
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots.front(), "/");
  std::size_t total = 0;
  for (const std::string& root : roots) {
    EXPECT_EQ(root.back(), '/') << root;
    EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
    EXPECT_NE(root, "/proc/");
    EXPECT_NE(root, "/sys/");
    total += root.size() + 1;
  }
  EXPECT_EQ(length, total);
}

TEST(LogicalDrives, SmallBuffersGetTheWholeRootsThatFitOrTheSizeNeeded) {
  char full[4096];
  const DWORD length = GetLogicalDriveStringsA(sizeof full, full);

  char one[3] = {'?', '?', '?'};  // "/", its NUL and the list's NUL
  EXPECT_EQ(GetLogicalDriveStringsA(sizeof one, one), 2u);
  EXPECT_EQ(std::string(one, 3), std::string("/\0\0", 3));

  char none[2] = {'?', '?'};
  EXPECT_EQ(GetLogicalDriveStringsA(sizeof none, none), length + 1);
  EXPECT_EQ(none[0], '\0');
  EXPECT_EQ(GetLogicalDriveStringsA(0, nullptr), length + 1);
}

}  // namespace
