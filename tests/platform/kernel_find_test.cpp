// Folder listing as the class library's CFileFind sees it: FindFirstFile and FindNextFile.
#include "TestFiles.h"
#include "UnderWine.h"

#include <windows.h>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using velmora::test::TempFolder;

namespace {

// Checks what the Win32 find calls list for a folder: order, masks, kinds of entry, links and
// error codes. Tests fill a TempFolder, and listAll turns a pattern into Listed values, which are
// compared whole through the defaulted equality or by name through namesOf. Since listAll puts the
// last error back at its end, a test can still read how the listing ended. Tests about single
// failures, closed handles or a folder removed midway call the API directly, as they need the
// handle or the error itself.
struct Listed {
  std::string name;
  bool folder;
  bool hidden;

  bool operator==(const Listed&) const = default;
};

// Every entry of a pattern, in the order the system gives them; the last error is left as the
// listing ended.
std::vector<Listed> listAll(const std::string& pattern, FINDEX_INFO_LEVELS level = FindExInfoStandard) {
  std::vector<Listed> entries;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileExA(pattern.c_str(), level, &data, FindExSearchNameMatch, nullptr, 0);
  // There is no handle to close here, and the error of the failed search is left for the caller.
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
  } while (FindNextFileA(find, &data));
  // Closing may change the last error, so it is taken before and put back after.
  // ERROR_NO_MORE_FILES tells a listing that ran to its end from one that broke off.
  const DWORD error = GetLastError();
  FindClose(find);
  SetLastError(error);
  return entries;
}

std::vector<std::string> namesOf(const std::vector<Listed>& entries) {
  std::vector<std::string> names;
  for (const Listed& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(FindFiles, ListsDotsFirstThenNamesIgnoringCase) {
  TempFolder folder;
  for (const char* name : {"beta.avi", "Alpha.avi", "_under", "gamma", "ALPHA2", "#hash", "Beta"}) folder.file(name);
  folder.folder("Delta");

  const std::vector<Listed> entries = listAll(folder / "*.*");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // Letters compare as capitals, which puts the underscore (95) after them, since Z is 90; as
  // small letters, from 97 on, they would follow it. Alpha.avi precedes ALPHA2 because the dot
  // (46) is below the digit 2 (50), and Beta precedes beta.avi as the shorter of two names that
  // start alike.
  EXPECT_EQ(namesOf(entries), (std::vector<std::string>{".", "..", "#hash", "Alpha.avi", "ALPHA2", "Beta", "beta.avi",
                                                         "Delta", "gamma", "_under"}));
  EXPECT_TRUE(entries[0].folder);
  EXPECT_TRUE(entries[1].folder);
  EXPECT_TRUE(entries[7].folder);
  EXPECT_FALSE(entries[3].folder);
}

// Past their first bytes, which alone decide most orders, names still compare ignoring case.
TEST(FindFiles, LongNamesSharingTheirStartSortLikeShortOnes) {
  TempFolder folder;
  for (const char* name : {"movie-collection-disc10.avi", "Movie-Collection-Disc2.avi", "MOVIE-COLLECTION-DISC1.avi",
                           "movie-collection-disc1-extra.avi"})
    folder.file(name);

  // After the shared "disc1" the next characters decide: hyphen (45), dot (46), then 0 (48).
  // Digits count as characters and not as numbers, so disc10 comes before Disc2.
  EXPECT_EQ(namesOf(listAll(folder / "*.*")),
            (std::vector<std::string>{".", "..", "movie-collection-disc1-extra.avi", "MOVIE-COLLECTION-DISC1.avi",
                                      "movie-collection-disc10.avi", "Movie-Collection-Disc2.avi"}));
}

TEST(FindFiles, StarAndStarDotStarBothListEverythingWhileAMaskFilters) {
  TempFolder folder;
  folder.file("noext");
  folder.file("clip.AVI");
  folder.file("clip.mkv");

  EXPECT_EQ(namesOf(listAll(folder / "*")), namesOf(listAll(folder / "*.*")));
  // The two dot entries and three files; noext is among them, so "*.*" does not ask for a dot in
  // the name.
  EXPECT_EQ(listAll(folder / "*.*").size(), 5u);
  // A mask ignores case but the name comes back as stored, and the dot entries have to match the
  // mask too.
  EXPECT_EQ(namesOf(listAll(folder / "*.avi")), std::vector<std::string>{"clip.AVI"});
  EXPECT_EQ(namesOf(listAll(folder / "clip.?kv")), std::vector<std::string>{"clip.mkv"});
}

#ifndef _WIN32  // the links Windows programs meet are not these
TEST(FindFiles, LinkToAFolderIsAFolderAndADanglingLinkIsStillListed) {
  TempFolder folder;
  const std::string target = folder.folder("target");
  std::filesystem::create_directory_symlink(target, folder / "link");
  std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");

  const std::vector<Listed> entries = listAll(folder / "*.*");
  ASSERT_EQ(namesOf(entries), (std::vector<std::string>{".", "..", "dangling", "link", "target"}));
  EXPECT_FALSE(entries[2].folder);
  EXPECT_TRUE(entries[3].folder);
}
#endif

#ifndef _WIN32  // the kinds alone are a level of our Linux services
// The kinds alone come from the listing itself where it tells them; a link's target decides.
TEST(FindFiles, KindsAloneAgreeWithTheFullListing) {
  TempFolder folder;
  const std::string target = folder.folder("target");
  folder.file("clip.avi");
  folder.file(".hidden.avi");
  folder.folder(".hidden-folder");
  std::filesystem::create_directory_symlink(target, folder / "link-to-folder");
  std::filesystem::create_symlink(folder / "clip.avi", folder / "link-to-file");
  std::filesystem::create_symlink(folder / "nowhere", folder / "dangling");
  // Opening a pipe waits for its other end, so the listing has to learn its kind without opening
  // it.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);

  const std::vector<Listed> kinds = listAll(folder / "*", FindExInfoKindOnly);
  // Two dot entries, two folders, two files, three links and the pipe. The count keeps two equally
  // incomplete listings from passing as equal.
  EXPECT_EQ(kinds.size(), 10u);
  EXPECT_EQ(kinds, listAll(folder / "*"));
}
#endif

TEST(FindFiles, NameThatIsNotUtf8ComesBackByteForByte) {
  TempFolder folder;
  // None of the three high bytes is valid UTF-8 here: 0xE9 would need continuation bytes but meets
  // a space, and 0xFF and 0xFE do not occur in UTF-8.
  const std::string name = "caf\xe9 \xff\xfe.avi";
  folder.file(name, "x");

  const std::vector<Listed> entries = listAll(folder / "*.*");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].name, name);
}

TEST(FindFiles, MissingFolderAndNoMatchFailWithTheirOwnErrors) {
  TempFolder folder;
  WIN32_FIND_DATAA data{};
  struct Case {
    std::string pattern;
    DWORD error;
  };
  const Case cases[] = {
      {folder / "missing" + TempFolder::kSeparator + "*.*", ERROR_PATH_NOT_FOUND},
      {folder / "*.none", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Cleared so that the code of the case before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << c.pattern;
    EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
}

#ifndef _WIN32  // Windows does not remove a folder while it is being listed
TEST(FindFiles, FolderThatVanishesAfterListingStillEndsCleanly) {
  TempFolder folder;
  const std::string inner = folder.folder("inner");
  const std::string separator(1, TempFolder::kSeparator);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // listing starts.
  std::ofstream(inner + separator + "a.avi") << "a";
  std::ofstream(inner + separator + "b.avi") << "b";

  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA((inner + separator + "*.*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  std::filesystem::remove_all(inner);
  // Starts at one for the entry FindFirstFileA has already delivered.
  int count = 1;
  while (FindNextFileA(find, &data)) ++count;
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // Two dot entries and two files: those not yet handed out when the folder was removed must still
  // come.
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(FindClose(find));

  // A new search has no earlier listing to go on, so now the folder is missing.
  EXPECT_EQ(FindFirstFileA((inner + separator + "*.*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}
#endif

TEST(FindFiles, ClosedOrForeignHandlesAreRefused) {
  TempFolder folder;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA((folder / "*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  const BOOL closedAgain = FindClose(find);
  VELMORA_WINE_DIFFERS(closedAgain, "FindClose of a closed handle succeeds");
  EXPECT_FALSE(closedAgain);
}

}  // namespace
