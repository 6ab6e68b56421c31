// File attributes, opening files, system error texts and drive roots.
#include "TestFiles.h"
#include "UnderWine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

using velmora::test::makeReadOnly;
using velmora::test::TempFolder;

namespace {

using std::filesystem::perms;

#ifdef _WIN32
// Runs the Win32 calls for file attributes, opening files, system messages and drive roots against
// the real system. File tests build their entries in a TempFolder, make the call with narrow
// strings and compare the answer with a fixed or computed expectation. The assertions are largely
// shared by Windows and other systems, so kOnWindows and runningAsRoot pick the expected value
// where the two differ. Error codes come from GetLastError, which has to be read before another
// system call can replace them.
constexpr bool kOnWindows = true;
bool runningAsRoot() { return false; }
#else
constexpr bool kOnWindows = false;
// The effective id is asked, as it is the one that file permissions go by when a file is opened.
bool runningAsRoot() { return ::geteuid() == 0; }
#endif


// Read-only when nobody may write the file, even root, or when the one asking may not write it.
TEST(FileAttributes, ReadOnlyWhenNobodyMayWriteOrTheCallerMayNot) {
  TempFolder folder;
  struct Case {
    const char* name;
    perms mode;
    // Write bits do not hold root back, so for root a file is read-only just when its mode has no
    // write bit at all. 0464 still has the group's bit and counts as writable.
    bool readOnlyForRoot;
    // An owner is judged by the owner's bits alone: 0464 lets the group write but not the owner,
    // so the file is read-only to him.
    bool readOnlyForTheOwner;
  };
  const Case cases[] = {{"mine.avi", perms(0644), false, false},
                        {"locked.avi", perms(0444), true, true},
                        {"nobody.avi", perms::none, true, true},
                        {"group.avi", perms(0464), false, true}};
  const bool asRoot = runningAsRoot();
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name, "x");
    // The mode comes after the content, because an owner without the write bit could no longer
    // open the file to fill it.
    std::filesystem::permissions(path, c.mode);
    // Windows keeps one read-only attribute, which only the owner's write bit sets.
    const bool readOnly = kOnWindows ? (c.mode & perms::owner_write) == perms::none
                                     : (asRoot ? c.readOnlyForRoot : c.readOnlyForTheOwner);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The failure value has all its bits set, so without this stop the tests below would take a
    // failure for a read-only folder.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << c.name;
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_READONLY) != 0, readOnly) << c.name;
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << c.name;
  }
}

TEST(FileAttributes, FolderAndHiddenBits) {
  TempFolder folder;
  EXPECT_NE(GetFileAttributesA(folder.folder("sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesA(folder.file("shown").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  const bool dotHidden = (GetFileAttributesA(folder.file(".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
  VELMORA_WINE_DIFFERS(dotHidden, "a file whose name starts with a dot is hidden");
  // A leading dot hides a file on Linux only.
  EXPECT_EQ(dotHidden, !kOnWindows);
}

// What a folder listing says of an entry, and what is read of it alone, agree.
TEST(FileAttributes, ExtendedDataAgreesWithTheFolderListing) {
  TempFolder folder;
  folder.file("clip.avi", std::string(300, 'x'));
  makeReadOnly(folder.file("locked.avi", "abc"));
  folder.folder("sub");
  int compared = 0;
  WIN32_FIND_DATAA listed{};
  HANDLE find = FindFirstFileA((folder / "*").c_str(), &listed);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // FindFirstFileA has already filled in the first entry, so the body runs before the next one is
  // asked for. The continue below jumps to the loop's condition and so still moves on.
  do {
    const std::string name = listed.cFileName;
    if (name == "." || name == "..") continue;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA((folder / name).c_str(), GetFileExInfoStandard, &data)) << name;
    EXPECT_EQ(data.dwFileAttributes, listed.dwFileAttributes) << name;
    EXPECT_EQ(data.nFileSizeLow, listed.nFileSizeLow) << name;
    EXPECT_EQ(data.nFileSizeHigh, listed.nFileSizeHigh) << name;
    // The time is one 64-bit number in two halves. Both must match exactly, so the two calls have
    // to round a file's time in the same way.
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, listed.ftLastWriteTime.dwLowDateTime) << name;
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, listed.ftLastWriteTime.dwHighDateTime) << name;
    ++compared;
  } while (FindNextFileA(find, &listed));
  FindClose(find);
  // The loop proves nothing about an entry that was not listed; clip.avi, locked.avi and sub make
  // three.
  EXPECT_EQ(compared, 3);
}

TEST(FileAttributes, MissingFileOrFolderFails) {
  TempFolder folder;
  EXPECT_EQ(GetFileAttributesA((folder / "missing.avi").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_FALSE(GetFileAttributesExA((folder / "missing.avi").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Here a folder on the way is missing, not just the last name, which gives a different error
  // from the calls above.
  EXPECT_EQ(GetFileAttributesA((folder / "missing" + TempFolder::kSeparator + "clip.avi").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FileOpening, OpensExistingFilesAndReportsTheirSize) {
  TempFolder folder;
  const std::string path = folder.file("clip.avi", std::string(300, 'x'));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 300);
  EXPECT_TRUE(CloseHandle(file));
  // The first close used up the handle, so a second has to report failure.
  EXPECT_FALSE(CloseHandle(file));
}

TEST(FileOpening, FailuresNameTheirReasonAndCreateNothing) {
  TempFolder folder;
  const std::string locked = folder.file("locked.avi", "x");
  makeReadOnly(locked);
  struct Case {
    std::string path;
    DWORD access;
    DWORD creation;
    DWORD error;
  };
  // The rows are refused for different reasons: no such name, no such folder on the way, a folder
  // opened as a file, and CREATE_NEW on a name that is taken. The last fails although reading the
  // locked file is allowed.
  const Case cases[] = {
      {folder / "missing.avi", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {folder / "missing" + TempFolder::kSeparator + "clip.avi", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {folder.path(), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {locked, GENERIC_READ, CREATE_NEW, ERROR_FILE_EXISTS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr), INVALID_HANDLE_VALUE) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing.avi"));
  // Reading the locked file works, so the refusal below comes from the access asked for and not
  // from the file as such.
  HANDLE readable = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(readable, INVALID_HANDLE_VALUE);
  CloseHandle(readable);

  HANDLE writable = CreateFileA(locked.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Saved at once, since closing the handle may change the last error.
  const DWORD error = GetLastError();
  if (writable != INVALID_HANDLE_VALUE) CloseHandle(writable);
  VELMORA_WINE_AS_ROOT_DIFFERS(writable != INVALID_HANDLE_VALUE,
                               "a read-only file is only missing its write bits, which do not stop root");
  EXPECT_EQ(writable, INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(SystemErrorText, GivesTheSystemTextOfAnError) {
  char text[256];
  // The system has no text under this number, and a length of zero reports that.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 999999, 0, text, sizeof text, nullptr), 0u);
  // Four bytes hold three characters and the NUL. A text that does not fit gives zero, not a
  // shortened text.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, text, 4, nullptr), 0u);
  // Inserts are left as they stand because no arguments are passed for them. The length returned
  // leaves out the NUL but counts the closing line break.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr);
  const std::string windowsText = "The system cannot find the file specified.\r\n";
  VELMORA_WINE_DIFFERS(length > 0 && std::string(text, length) != windowsText,
                       "FormatMessage gives Wine's own texts, not Windows'");
  EXPECT_EQ(std::string(text, length), windowsText);
}

std::vector<std::string> splitRoots(const char* buffer) {
  std::vector<std::string> roots;
  for (const char* root = buffer; *root; root += std::strlen(root) + 1) roots.emplace_back(root);
  return roots;
}

// Linux lists "/" first and every mount point with a slash; Windows lists drive letters as "C:\\".
bool isDriveRoot(const std::string& root) {
  // The cast matters for bytes above 127: as negative chars they would be outside what isalpha
  // accepts.
  if (kOnWindows) return root.size() == 3 && std::isalpha(static_cast<unsigned char>(root[0])) && root.substr(1) == ":\\";
  // back() needs a string that is not empty, which splitRoots ensures by stopping at the first
  // empty one. The two kernel file systems are mount points but no drives.
  return root.back() == '/' && root != "/proc/" && root != "/sys/";
}

TEST(LogicalDrives, EveryRootIsAnExistingFolderEndingWithItsSeparator) {
  char buffer[4096];
  const DWORD length = GetLogicalDriveStringsA(sizeof buffer, buffer);
  ASSERT_GT(length, 0u);
  // A result of the buffer's size or more would mean the list did not fit and must not be split.
  ASSERT_LT(length, sizeof buffer);
  const std::vector<std::string> roots = splitRoots(buffer);
  ASSERT_FALSE(roots.empty());
  if (!kOnWindows) {
    EXPECT_EQ(roots.front(), "/");
  }
  // Adds up each root and its NUL, but not the NUL that ends the list: "/" alone gives 2.
  std::size_t total = 0;
  for (const std::string& root : roots) {
    EXPECT_TRUE(isDriveRoot(root)) << root;
    EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
    total += root.size() + 1;
  }
  EXPECT_EQ(length, total);
}

TEST(LogicalDrives, SmallBuffersGetTheSizeNeeded) {
  char full[4096];
  const DWORD length = GetLogicalDriveStringsA(sizeof full, full);
  char none[2] = {'?', '?'};
  // The size needed includes the list's own NUL, which the length of a successful call leaves out:
  // 2 against 3 for "/" alone.
  EXPECT_EQ(GetLogicalDriveStringsA(sizeof none, none), length + 1);
  EXPECT_EQ(GetLogicalDriveStringsA(0, nullptr), length + 1);
}

#ifndef _WIN32
// Ours fill in the whole roots that fit: a Linux machine may have more mounts than a fixed buffer
// holds.
TEST(LogicalDrives, SmallBuffersGetTheWholeRootsThatFit) {
  char one[3] = {'?', '?', '?'};  // "/", its NUL and the list's NUL
  // The slash and its NUL are counted, even if further mounts did not fit.
  EXPECT_EQ(GetLogicalDriveStringsA(sizeof one, one), 2u);
  // The explicit length of 3 keeps the NULs in the string, which would otherwise end at the first.
  EXPECT_EQ(std::string(one, 3), std::string("/\0\0", 3));
  char none[2] = {'?', '?'};
  GetLogicalDriveStringsA(sizeof none, none);
  // The question marks must be overwritten, so that a caller who ignores the result finds an empty
  // list.
  EXPECT_EQ(none[0], '\0');
}
#endif

}  // namespace
