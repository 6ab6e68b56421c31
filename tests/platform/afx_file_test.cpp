/*
 * Checks how CFile, CFileException, CFileStatus and CFileFind behave on real files in a scratch
 * folder. The tests declare that folder before the files and finders that use it, so these are
 * destroyed, and their handles closed, before the folder object is. openFailure turns the
 * exception of a failed constructor into an object the test owns, whose cause, system error and
 * file name can then be compared. findAll runs a whole search and returns copies of its entries,
 * because the finder itself only knows the current one.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "UnderWine.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using velmora::test::TempFolder;

namespace {

namespace fs = std::filesystem;

// The shared scratch folder, with paths as the class library's strings.
class ScratchFolder : public TempFolder {
public:
  // Only builds the name and creates nothing, so it also serves for files that are meant to be
  // missing.
  CString path(const char* name) const { return (*this / name).c_str(); }
  // Hides the function of the same name in the base class, which is why the call has to be
  // qualified.
  CString file(const char* name, const std::string& bytes) const { return TempFolder::file(name, bytes).c_str(); }
  // Read-only for everyone, root too.
  CString readOnlyFile(const char* name, const std::string& bytes) const {
    // The bytes must be written before the permissions change, as the file could not be opened for
    // writing afterwards.
    const CString path = file(name, bytes);
    fs::permissions(static_cast<const char*>(path), fs::perms::owner_read | fs::perms::group_read |
                                                        fs::perms::others_read);
    return path;
  }
};

// Returns the exception that opening the file raised, or null if it opened, in which case it is
// closed again at once. The class library throws a pointer to an object on the heap; whoever
// catches it owns it, so it goes into a unique_ptr.
std::unique_ptr<CFileException> openFailure(const CString& path, UINT flags) {
  try {
    CFile file(path, flags);
  } catch (CFileException* failure) {
    return std::unique_ptr<CFileException>(failure);
  }
  return nullptr;
}

TEST(CFileTest, ConstructorRaisesFileExceptionNamingTheFile) {
  const ScratchFolder folder;
  struct Case {
    CString path;
    int cause;
    LONG osError;
    const char* reason;
  };
  // The first name is missing from a folder that exists, the second lies in a folder that does
  // not. The system tells the two apart, and the cause must follow it.
  const Case cases[] = {
      {folder.path("missing.avi"), CFileException::fileNotFound, ERROR_FILE_NOT_FOUND,
       "The system cannot find the file specified."},
      {folder.path("no-folder") + kPathSeparator + "x.avi", CFileException::badPath, ERROR_PATH_NOT_FOUND,
       "The system cannot find the path specified."},
  };
  // The system's texts are gathered here and compared after the loop, so cause, error code, file
  // name and prefix have been checked for both cases before VELMORA_WINE_DIFFERS looks at the
  // wording.
  std::vector<std::pair<std::string, std::string>> reasons;  // the message's, Windows'
  for (const Case& c : cases) {
    const auto failure = openFailure(c.path, CFile::modeRead | CFile::shareCompat);
    ASSERT_NE(failure, nullptr) << c.path;
    EXPECT_EQ(failure->m_cause, c.cause) << c.path;
    EXPECT_EQ(failure->m_lOsError, c.osError) << c.path;
    EXPECT_EQ(failure->m_strFileName, c.path);
    char message[512];
    ASSERT_TRUE(failure->GetErrorMessage(message, sizeof message));
    const CString prefix = "Cannot open file " + c.path + ": ";
    EXPECT_EQ(CString(message).Left(prefix.GetLength()), prefix);
    const std::string given(message);
    // substr throws when it starts past the end. With the minimum, a message shorter than the
    // prefix gives an empty reason, which fails the comparison instead.
    const auto reasonAt = std::min(given.size(), static_cast<std::size_t>(prefix.GetLength()));
    reasons.emplace_back(given.substr(reasonAt), c.reason);
  }
  VELMORA_WINE_DIFFERS(std::any_of(reasons.begin(), reasons.end(), [](const auto& r) { return r.first != r.second; }),
                       "FormatMessage gives Wine's own texts (\"File not found.\"), not Windows' (\"The system "
                       "cannot find the file specified.\")");
  for (const auto& [given, windows] : reasons) EXPECT_EQ(given, windows);
}

TEST(CFileTest, ErrorMessageIsCutToTheCallersBuffer) {
  CFileException failure(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "/x/y.avi");
  // Room for eleven characters and the terminator, which is exactly "Cannot open".
  char message[12];
  ASSERT_TRUE(failure.GetErrorMessage(message, sizeof message));
  EXPECT_STREQ(message, "Cannot open");
}

TEST(CFileTest, OpensExistingFilesAndCreatesOnlyWhenAsked) {
  const ScratchFolder folder;
  const CString existing = folder.file("movie.avi", "0123456789");
  {
    CFile file(existing, CFile::modeRead);
    EXPECT_NE(file.m_hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(file.GetFilePath(), existing);
    EXPECT_EQ(file.GetFileName(), "movie.avi");
    file.Close();
    EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
  }
  CFile file;
  CFileException error;
  const CString fresh = folder.path("new.avi");
  // Unlike the constructor, Open reports a failure through its result and the exception object
  // passed in. Without modeCreate it must not leave a new file behind either.
  EXPECT_FALSE(file.Open(fresh, CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(fs::exists(static_cast<const char*>(fresh)));
  // The same CFile object is used again, so a failed Open must leave it fit for another try.
  EXPECT_TRUE(file.Open(fresh, CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_TRUE(fs::exists(static_cast<const char*>(fresh)));
}

TEST(CFileTest, StatusReportsSizeAndAttributes) {
  const ScratchFolder folder;
  const CString writable = folder.file("writable.avi", std::string(300, 'x'));
  const CString readOnly = folder.readOnlyFile("read-only.avi", "abc");
  struct Case {
    CString path;
    ULONGLONG size;
    bool readOnly;
    bool directory;
  };
  // A 0444 file is read-only even when the tests run as root.
  const Case cases[] = {
      {writable, 300, false, false},
      {readOnly, 3, true, false},
      {folder.path(""), 0, false, true},
  };
  for (const Case& c : cases) {
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(c.path, status)) << c.path;
    // The size reported for a folder depends on the file system, so the 0 in the table is not
    // compared.
    if (!c.directory) {
      EXPECT_EQ(status.m_size, c.size) << c.path;
    }
    EXPECT_EQ((status.m_attribute & CFile::readOnly) != 0, c.readOnly) << c.path;
    EXPECT_EQ((status.m_attribute & CFile::directory) != 0, c.directory) << c.path;
    EXPECT_EQ(CString(status.m_szFullName), c.path);
  }
  CFile opened(readOnly, CFile::modeRead | CFile::shareCompat);
  CFileStatus status;
  // Asks through the open file, where the loop above asked by path; both ways must report the same
  // size and attribute.
  ASSERT_TRUE(opened.GetStatus(status));
  EXPECT_TRUE(status.m_attribute & CFile::readOnly);
  EXPECT_EQ(status.m_size, 3u);
  EXPECT_FALSE(CFile::GetStatus(folder.path("missing"), status));
}

struct FoundEntry {
  CString name;
  CString path;
  bool dots;
  bool directory;
};

// The callers' loop: handle the entry after every FindNextFile, the one it returned FALSE for too.
std::vector<FoundEntry> findAll(const CString& pattern) {
  std::vector<FoundEntry> entries;
  CFileFind finder;
  // FindFile only starts the search, and FindNextFile makes an entry current. FALSE from it means
  // that no more follow, not that there is no entry: with a single match the loop runs once and
  // still records it. If FindFile fails, the loop is skipped and the result is empty.
  BOOL more = finder.FindFile(pattern, 0);
  while (more) {
    more = finder.FindNextFile();
    entries.push_back({finder.GetFileName(), finder.GetFilePath(), finder.IsDots() != FALSE,
                       finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) != FALSE});
  }
  return entries;
}

TEST(CFileFindTest, ListsEveryEntryIncludingTheLastAndTheDots) {
  const ScratchFolder folder;
  folder.file("b.avi", "b");
  folder.file("A.txt", "a");
  fs::create_directory(static_cast<const char*>(folder.path("sub")));
  const std::vector<FoundEntry> entries = findAll(folder.path("*"));

  std::set<std::string> names;
  for (const FoundEntry& entry : entries) {
    const std::string name(entry.name);
    names.insert(name);
    EXPECT_EQ(entry.dots, name == "." || name == "..") << name;
    // The two dot entries are folders as well, so they must carry the directory attribute just
    // like "sub".
    EXPECT_EQ(entry.directory, name == "sub" || entry.dots) << name;
    EXPECT_EQ(entry.path, folder.path(entry.name)) << name;
  }
  // The set would hide an entry listed twice, so the number is checked too: two dot entries, two
  // files and one folder.
  EXPECT_EQ(entries.size(), 5u);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "A.txt", "b.avi", "sub"}));
}

// The listing may leave an entry's status out (on Linux it does): what the finder then reports
// must still be the entry's own.
TEST(CFileFindTest, ReadOnlyAndLengthAreEachEntrysOwn) {
  const ScratchFolder folder;
  folder.file("writable.avi", std::string(300, 'x'));
  folder.readOnlyFile("read-only.avi", "abc");
  struct Listed {
    bool readOnly;
    ULONGLONG length;
  };
  // Keyed by name because the order of a listing is not fixed.
  std::map<std::string, Listed> listed;
  CFileFind finder;
  BOOL more = finder.FindFile(folder.path("*.avi"), 0);
  while (more) {
    more = finder.FindNextFile();
    listed[std::string(finder.GetFileName())] = {finder.IsReadOnly() != FALSE, finder.GetLength()};
    // The attribute can be asked for in two ways, and both must give the same answer for the
    // current entry.
    EXPECT_EQ(finder.MatchesMask(FILE_ATTRIBUTE_READONLY) != FALSE, finder.IsReadOnly() != FALSE);
  }
  // Stops the test if an entry is missing; at() below would throw for a name that is not there.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_FALSE(listed.at("writable.avi").readOnly);
  EXPECT_EQ(listed.at("writable.avi").length, 300u);
  EXPECT_TRUE(listed.at("read-only.avi").readOnly);  // even for root
  EXPECT_EQ(listed.at("read-only.avi").length, 3u);
}

TEST(CFileFindTest, SingleMatchIsAlsoTheLastEntry) {
  const ScratchFolder folder;
  folder.file("only.avi", "x");
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(folder.path("only.avi")));
  EXPECT_EQ(finder.GetFileName(), "");  // nothing is current before the first FindNextFile
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ(finder.GetFileName(), "only.avi");
  EXPECT_FALSE(finder.IsDots());
  EXPECT_FALSE(finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
  // Going on past the last entry must fail again and leave that entry current, as the next check
  // shows.
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ(finder.GetFileName(), "only.avi");
}

TEST(CFileFindTest, VanishedFolderFindsNothing) {
  const ScratchFolder folder;
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile(folder.path("gone") + kPathSeparator + "*"));
  // After a failed FindFile there is no search to continue, so this must return FALSE and leave
  // the name empty.
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ(finder.GetFileName(), "");
  EXPECT_TRUE(findAll(folder.path("gone") + kPathSeparator + "*").empty());
}

}  // namespace
