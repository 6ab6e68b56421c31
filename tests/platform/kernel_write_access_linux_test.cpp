// Linux only: the read-only attribute of a folder listing, which skips access() where the mode
// bits and the mount decide, must agree with the rule it stands for: no write bit for anyone, or
// access(W_OK) refused. GetFileAttributes asks access() every time, so it must agree too.
#include "TestFiles.h"

#include <windows.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

using velmora::test::TempFolder;

namespace {

// Compares the read-only bit of a folder listing, and that of GetFileAttributes, with the answer
// worked out from stat and access. The test fills a folder with many modes, owners and links,
// collects the listing by name and checks all but the dot entries against the rule. Making a file
// immutable or giving it away may be refused to the process, so those fixed expectations hold only
// where the setup worked.
bool readOnlyByRule(const std::string& path) {
  struct stat status {};
  // stat follows a link and fails on a dangling one, where lstat still reads the link itself.
  // access then follows it and fails, so the link counts as read-only.
  if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) return true;
  // The mode has to be tested as well, because access lets root write even a 0444 file.
  return (status.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

std::map<std::string, bool> listedReadOnly(const std::string& folder) {
  std::map<std::string, bool> readOnly;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA((folder + "/*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return readOnly;
  do {
    readOnly[data.cFileName] = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return readOnly;
}

// Sets the immutable attribute for the life of the object, where this process may.
class Immutable {
public:
  // The descriptor must be open before change uses it; m_set records whether there is anything to
  // undo.
  explicit Immutable(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY)) { m_set = change(FS_IMMUTABLE_FL); }
  ~Immutable() {
    if (m_set) change(0);
    if (m_fd >= 0) close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool isSet() const { return m_set; }

private:
  bool change(int flag) {
    int flags = 0;
    if (m_fd < 0 || ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0) return false;
    // Replaces the one bit and keeps the file's other flags as they were read.
    flags = (flags & ~FS_IMMUTABLE_FL) | flag;
    return ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
  }

  int m_fd;
  bool m_set = false;
};

TEST(FindFilesReadOnly, AgreesWithAccessForEveryKindOfEntry) {
  TempFolder folder;
  const mode_t modes[] = {0644, 0600, 0444, 0400, 0200, 0020, 0002, 0000};
  for (mode_t mode : modes) {
    char name[16];
    std::snprintf(name, sizeof name, "file%04o", static_cast<unsigned>(mode));
    const std::string path = folder.file(name);
    // chmod is not cut down by the umask, unlike the mode given when a file is created.
    chmod(path.c_str(), mode);
  }
  chmod(folder.folder("open-folder").c_str(), 0755);
  chmod(folder.folder("closed-folder").c_str(), 0555);
  const std::string foreign = folder.file("foreign-owner");
  chmod(foreign.c_str(), 0644);
  const bool chowned = chown(foreign.c_str(), getuid() + 4242, getgid()) == 0;
  std::filesystem::create_symlink(folder / "file0444", folder / "link-to-read-only");
  std::filesystem::create_symlink(folder / "file0644", folder / "link-to-writable");
  std::filesystem::create_symlink(folder / "nothing", folder / "dangling-link");
  // Declared after folder and so destroyed first: an immutable file cannot be deleted, even by
  // root.
  const Immutable immutable(folder.file("immutable"));

  const std::map<std::string, bool> listed = listedReadOnly(folder.path());
  ASSERT_FALSE(listed.empty());
  for (const auto& [name, readOnly] : listed) {
    if (name == "." || name == "..") continue;
    const std::string path = folder / name;
    EXPECT_EQ(readOnly, readOnlyByRule(path)) << name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      EXPECT_EQ(readOnly, (attributes & FILE_ATTRIBUTE_READONLY) != 0) << name;
    }
  }
  EXPECT_TRUE(listed.at("file0444"));  // even for root
  EXPECT_TRUE(listed.at("link-to-read-only"));
  EXPECT_TRUE(listed.at("dangling-link"));
  EXPECT_FALSE(listed.at("file0644"));
  EXPECT_FALSE(listed.at("link-to-writable"));
  if (immutable.isSet()) {
    EXPECT_TRUE(listed.at("immutable"));
  }
  if (chowned) {
    // 0644 lets the owner alone write, so with a foreign owner just root still may.
    EXPECT_EQ(listed.at("foreign-owner"), getuid() != 0);
  }
}

}  // namespace
