// File names as users have them: any script, any length, wildcards typed to cmd.exe, the names
// Windows keeps for devices, and files another program holds.
#include "ToolFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

using namespace velmora::test;
using ::testing::HasSubstr;

namespace {

using NameTest = ToolFixture;

// The line `show --json` prints for a tag with nothing but a title. The path goes through inJson
// but the title is inserted as it is, so a title with a quote or a backslash would not give valid
// JSON here.
std::string showJson(const std::string& path, const std::string& movie) {
  return "{\"path\":\"" + inJson(path) + "\",\"tagged\":true,\"movie\":\"" + movie +
         "\",\"author\":\"\",\"year\":\"\",\"comment\":\"\",\"genre\":0,\"genre_name\":\"Action\",\"rating\":0,"
         "\"rating_name\":\"Unrated\"}\n";
}

// Names come in the order the directory iterator yields them, which is unspecified, so the callers
// compare folders that hold a single file.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

// ソ ends in the byte 0x5C, a backslash, in code page 932.
TEST_F(NameTest, NamesInAnyScriptAreReachedWrittenAndPrintedAsTheyAre) {
  for (const std::string stem : {"Фильм", "表", "ソフト"}) {
    const std::string path = file(stem + ".avi", movieData(40));
    // The title is taken from the name without its extension: ソフト.avi gives ソフト.
    const ToolRun set = run({"set", "--from-name", "{movie}", path});
    ASSERT_EQ(set.status, 0) << stem << ": " << set.err;
    EXPECT_EQ(run({"show", "--json", path}).out, showJson(path, stem));
    // Only the path and the title line are compared as text; the JSON comparison covers the other
    // fields.
    const std::string heading = path + "\n  Movie:   " + stem + "\n";
    EXPECT_EQ(run({"show", path}).out.substr(0, heading.size()), heading);
    ASSERT_EQ(run({"set", "--movie", "Café " + stem, path}).status, 0);
    EXPECT_EQ(run({"show", "--json", path}).out, showJson(path, "Café " + stem));
  }
}

TEST_F(NameTest, RenameChangesTheCaseAloneAndItsDryRunAgrees) {
  makeFolder(m_dir.path("lib"));
  // Where a folder ignores case, the new name NIGHT.avi already finds night.avi itself, and the
  // rename must not take that for another file in the way.
  const std::string night = file("lib/night.avi", makeTrailer({"NIGHT", "", "", "", "", 0}));
  const ToolRun dry = run({"rename", "--dry-run", "{movie}", night});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, night + ": would be renamed to " + m_dir.path("lib/NIGHT.avi") + "\n");
  const ToolRun renamed = run({"rename", "{movie}", night});
  EXPECT_EQ(renamed.status, 0) << renamed.err;
  // Reads the stored spelling from the folder, since opening the file by either name would succeed
  // where case is ignored.
  EXPECT_EQ(namesIn(m_dir.path("lib")), std::vector<std::string>{"NIGHT.avi"});
}

#ifdef _WIN32
TEST_F(NameTest, WildcardsStandForTheFilesTheyMatchAsCmdLeavesThemToTheProgram) {
  const std::string a = file("a.avi", ""), b = file("b.avi", "");
  file("c.mkv", "");
  const ToolRun matched = run({"show", m_dir.path("?.avi")});
  EXPECT_EQ(matched.status, 0) << matched.err;
  EXPECT_EQ(matched.out, a + ": no tag\n" + b + ": no tag\n");
  // A pattern that matches nothing is reported under its own text, like a missing file.
  const ToolRun none = run({"show", m_dir.path("*.wmv")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "velmora-tag: " + m_dir.path("*.wmv") + ": No such file or directory\n");
}

// Folders nested past MAX_PATH with one movie at the bottom, made and removed with the wide calls
// and their \\?\ form, which alone reach such paths (the test's own library cannot).
class LongTree {
public:
  // Builds the same path twice, plain in m_path and prefixed in `wide`, adding a separator and 60
  // letters per level. A top of 50 characters grows by 61 each time and stops at 416 after six
  // levels, a to f. m_folders gets each folder before the next is added, so it runs from the
  // outermost inwards.
  explicit LongTree(const std::string& top) : m_path(top) {
    std::wstring wide = L"\\\\?\\" + std::filesystem::path(top).wstring();
    for (wchar_t level = L'a'; m_path.size() < 400; ++level) {
      m_folders.push_back(wide);
      m_path += kSep + std::string(60, static_cast<char>(level));
      wide += L"\\" + std::wstring(60, level);
    }
    // The loop stores a folder before extending it, so the deepest one is still to be added.
    m_folders.push_back(wide);
    m_path += "\\film.avi";
    m_file = wide + L"\\film.avi";
    // Keeping only the last result is enough: the deepest folder can be created only if all its
    // parents exist.
    for (const std::wstring& folder : m_folders) m_built = CreateDirectoryW(folder.c_str(), nullptr) != 0;
    HANDLE created = CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    const std::string data = movieData(16);
    DWORD written = 0;
    m_built = m_built && created != INVALID_HANDLE_VALUE &&
              WriteFile(created, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) && written == data.size();
    // The file was opened with share mode 0, so the tool could not open it while this handle
    // lasted.
    CloseHandle(created);
  }
  // RemoveDirectoryW takes only empty folders, hence the file first and then the folders from the
  // deepest outwards.
  ~LongTree() {
    DeleteFileW(m_file.c_str());
    for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder) RemoveDirectoryW(folder->c_str());
  }
  bool built() const { return m_built; }
  // The path without the prefix, as a user would type it; reaching the file from it is left to the
  // tool.
  const std::string& filePath() const { return m_path; }

private:
  std::string m_path;
  std::vector<std::wstring> m_folders;
  std::wstring m_file;
  bool m_built = false;
};

TEST_F(NameTest, PathsLongerThanMaxPathAreReadWrittenAndWalked) {
  const LongTree tree(m_dir.path("long"));
  ASSERT_TRUE(tree.built());
  const std::string& path = tree.filePath();
  ASSERT_GT(path.size(), 400u);
  const ToolRun set = run({"set", "--movie", "Long", path});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(run({"show", "--json", path}).out, showJson(path, "Long"));
  // Starts from the short top folder, so the walk itself has to grow the path past the limit.
  const ToolRun walked = run({"show", "--json", m_dir.path("long")});
  EXPECT_EQ(walked.status, 0) << walked.err;
  EXPECT_EQ(walked.out, showJson(path, "Long"));
}

TEST_F(NameTest, RenameRefusesTheNamesWindowsKeepsForDevices) {
  makeFolder(m_dir.path("lib"));
  // Case does not matter, and neither does what follows the first dot: "aux .tar" becomes "aux
  // .tar.avi", still refused for the "aux" before the space and the dot.
  for (const std::string movie : {"NUL", "con", "Com1", "lpt9", "aux .tar"}) {
    const std::string path = file("lib/d.avi", makeTrailer({movie, "", "", "", "", 0}));
    const std::string refusal =
        "velmora-tag: " + path + ": " + m_dir.path("lib/" + movie + ".avi") + " is a reserved device name; not renamed\n";
    for (const bool dry : {true, false}) {
      const ToolRun renamed = dry ? run({"rename", "--dry-run", "{movie}", path}) : run({"rename", "{movie}", path});
      EXPECT_EQ(renamed.status, 1) << movie;
      // Joining both streams shows that the refusal is all that was printed, in the dry run and
      // the real one alike.
      EXPECT_EQ(renamed.out + renamed.err, refusal);
    }
    EXPECT_EQ(namesIn(m_dir.path("lib")), std::vector<std::string>{"d.avi"});
  }
  // Begins with CON but is a longer name, so it is allowed; a check by prefix would fail here.
  const std::string console = file("lib/c.avi", makeTrailer({"CONSOLE", "", "", "", "", 0}));
  EXPECT_EQ(run({"rename", "{movie}", console}).status, 0);
}

TEST_F(NameTest, AFileAnotherProgramHoldsIsReportedInTheSystemsWords) {
  const std::string path = file("held.avi", movieData(20));
  // Share mode 0 keeps every other open out until CloseHandle, so both runs have to happen before
  // it.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  char words[256] = {};
  // The message is in the system's language, so the expected words are asked of Windows rather
  // than written here.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_SHARING_VIOLATION, 0,
                 words, sizeof words, nullptr);
  // Cuts the full stop and line break that end the system's message, as the tool may end its own
  // line differently.
  const std::string said(words, std::string(words).find_last_not_of(".\r\n") + 1);
  const ToolRun set = run({"set", "--movie", "M", path});
  const ToolRun shown = run({"show", path});
  CloseHandle(held);
  EXPECT_EQ(set.status, 1);
  EXPECT_THAT(set.err, HasSubstr(said));
  EXPECT_THAT(shown.err, HasSubstr(said));
  EXPECT_EQ(readFile(path), movieData(20));
}
#endif
