// GetFullPathName: what a program does with a path given on its command line.
#include "TestFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using velmora::test::TempFolder;

namespace {

// Checks how a given path becomes a full one and what the path calls do with a small buffer. Paths
// are written with forward slashes and joined puts in the system's separator, so one table serves
// both systems; fullPath makes the call and checks its length against the text. The working folder
// belongs to the whole process, so the test that changes it puts it back.
constexpr char kSep = TempFolder::kSeparator;

// folder, then rest with the system's separators.
std::string joined(const std::string& folder, const char* rest) {
  std::string path = folder;
  for (; *rest; ++rest) path.push_back(*rest == '/' ? kSep : *rest);
  return path;
}

std::string fullPath(const std::string& path) {
  char buffer[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  EXPECT_EQ(length, std::string(buffer).size()) << path;
  return buffer;
}

TEST(FullPathName, RelativePathsJoinTheWorkingFolderAndDotsGoByTheText) {
  TempFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  // Read back from the system, whose spelling may differ from folder.path() where the temporary
  // path holds links.
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string given;
    std::string expected;
  };
  // Movies is not created, as the dots are resolved in the text alone. Doubled separators shrink
  // to one, but a closing one stays.
  const Case cases[] = {{"a.avi", joined(cwd, "/a.avi")},
                        {joined("", "Movies/../b.avi"), joined(cwd, "/b.avi")},
                        {joined("", "./Movies//c.avi"), joined(cwd, "/Movies/c.avi")},
                        {joined("", "Movies/"), joined(cwd, "/Movies/")},
                        {joined(cwd, "/x/./y.avi"), joined(cwd, "/x/y.avi")}};
  for (const Case& c : cases) EXPECT_EQ(fullPath(c.given), c.expected) << c.given;
  // Done while folder still exists, since Windows does not remove a folder a process is working
  // in.
  std::filesystem::current_path(before);
}

TEST(FullPathName, SmallBufferGetsTheSizeNeededAndFilePartPointsAtTheName) {
  TempFolder folder;
  const std::string path = joined(folder.path(), "/Movies/a.avi");
  char small[4] = {};
  // The size needed counts the NUL; the length on success does not.
  EXPECT_EQ(GetFullPathNameA(path.c_str(), sizeof small, small, nullptr), path.size() + 1);
  char buffer[MAX_PATH] = {};
  LPSTR name = nullptr;
  ASSERT_EQ(GetFullPathNameA(path.c_str(), sizeof buffer, buffer, &name), path.size());
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "a.avi");
  EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
}

// The program's own file, which names the program where no string does.
TEST(ModuleFileName, NamesTheProgramFileAndCutsToASmallBuffer) {
  char buffer[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  ASSERT_GT(length, 0u);
  const std::string path(buffer, length);
  const std::string name = path.substr(path.find_last_of("\\/") + 1);
  EXPECT_TRUE(name == "test_kernel" || name == "test_kernel.exe") << path;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;

  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  SetLastError(0);
  // A cut name returns the buffer's size, not the size needed: four characters and the NUL.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small, 4), path.substr(0, 4));
}

}  // namespace
