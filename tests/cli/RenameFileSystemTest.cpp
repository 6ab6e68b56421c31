// rename of the real velmora-tag on file systems without the kernel's no-replace rename: FAT and
// exFAT through FUSE, and a FUSE file system that refuses the flag, with links and without. It
// renames there as anywhere, never replaces another file, leaves nothing of its own behind, and
// its dry run says what the real run does.
#include "ToolFixture.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora::test;

namespace {

using RenameFileSystemTest = ToolFixture;

// The names alone, for a message that stays readable.
std::string names(const std::map<std::string, std::string>& contents) {
  std::string list;
  for (const auto& [name, bytes] : contents) list += name + " ";
  return list;
}

bool isMountPoint(const std::string& folder) {
  struct stat inside, parent;
  return ::stat(folder.c_str(), &inside) == 0 && ::stat((folder + "/..").c_str(), &parent) == 0 &&
         inside.st_dev != parent.st_dev;
}

// The program's path, looked for where PATH says and where Debian keeps system tools; the name
// alone when it is nowhere, which then fails to start.
std::string installed(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = std::string(path ? path : "") + ":/usr/sbin:/sbin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;
}

// A FUSE file system mounted for the test's life; `why` says what kept it from mounting.
class FuseMount {
public:
  FuseMount(const std::string& mountpoint, const std::vector<std::string>& command, const std::string& log)
      : m_mountpoint(mountpoint) {
    makeFolder(mountpoint);
    if (runProgram(command, log, log) == 0 && isMountPoint(mountpoint)) return;
    m_why = command[0] + " did not mount: " + readFile(log).substr(0, 200);
  }
  ~FuseMount() {
    if (m_why.empty()) runProgram({installed("fusermount3"), "-u", "-z", m_mountpoint}, "/dev/null", "/dev/null");
  }
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;

  const std::string& why() const { return m_why; }

private:
  std::string m_mountpoint;
  std::string m_why;
};

// The mount command for a mount point, given a scratch path for its image or backing folder.
using MountCommand = std::function<std::vector<std::string>(const std::string& scratch, const std::string& mountpoint)>;

struct FileSystem {
  const char* name;
  bool ignoresCase;
  MountCommand command;
};

// An image file of the given file system, made by `maker`.
bool makeImage(const std::string& path, const std::string& maker) {
  writeFile(path, "");
  std::filesystem::resize_file(path, 16 << 20);
  return runProgram({installed(maker), path}, path + ".log", path + ".log") == 0;
}

std::vector<std::string> fusefat(const std::string& scratch, const std::string& mountpoint) {
  if (!makeImage(scratch, "mkfs.vfat")) return {"mkfs.vfat"};
  return {installed("fusefat"), "-o", "rw+", scratch, mountpoint};
}

// exfat-fuse takes only a block device from root: a loop device then, which goes with the mount.
std::vector<std::string> exfat(const std::string& scratch, const std::string& mountpoint) {
  if (!makeImage(scratch, "mkfs.exfat")) return {"mkfs.exfat"};
  const std::string mounter = installed("mount.exfat-fuse");
  if (::geteuid() != 0) return {mounter, scratch, mountpoint};
  return {"/bin/sh", "-c",
          "device=$(\"$1\" --find --show \"$3\") || exit; \"$2\" \"$device\" \"$4\"; status=$?; "
          "\"$1\" -d \"$device\"; exit $status",
          "sh", installed("losetup"), mounter, scratch, mountpoint};
}

// The test's own file system over a backing folder, with the given options (NoFlagFs.c).
MountCommand noFlag(const std::vector<std::string>& options) {
  return [options](const std::string& scratch, const std::string& mountpoint) {
#ifdef NO_FLAG_FS
    makeFolder(scratch);
    std::vector<std::string> command = {NO_FLAG_FS, scratch, mountpoint};
    command.insert(command.end(), options.begin(), options.end());
    return command;
#else
    static_cast<void>(scratch), static_cast<void>(mountpoint);
    return std::vector<std::string>{"no_flag_fs (libfuse3-dev was missing at configure time)"};
#endif
  };
}

std::string tagged(const std::string& movie, std::size_t size) {
  return movieData(size) + makeTrailer({movie, "", "", "", "", 0});
}

}  // namespace

TEST_F(RenameFileSystemTest, RenamesWithoutTheFlagAndNeverReplacesAFile) {
  const FileSystem systems[] = {
      {"fat", true, fusefat},
      {"exfat", true, exfat},
      {"no-flag", false, noFlag({})},
      {"no-flag-no-link", false, noFlag({"no-link"})},
      // A case-insensitive folder of the kernel's: both spellings one node.
      {"no-flag-ignoring-case", true, noFlag({"ignoring-case"})},
      {"no-flag-no-link-ignoring-case", true, noFlag({"no-link", "ignoring-case"})},
  };
  int mounted = 0;
  for (const FileSystem& system : systems) {
    const std::string mountpoint = m_dir.path(std::string(system.name) + "-mnt");
    const FuseMount mount(mountpoint, system.command(m_dir.path(system.name), mountpoint),
                          m_dir.path(std::string(system.name) + ".log"));
    if (!mount.why().empty()) {
      std::printf("[ SKIPPED  ] %s: %s\n", system.name, mount.why().c_str());
      continue;
    }
    ++mounted;
    const auto in = [&](const std::string& name) { return mountpoint + "/" + name; };
    std::map<std::string, std::string> before = {{"a.avi", tagged("B", 300)},
                                                 {"c.avi", tagged("C", 301)},  // another case of its own name
                                                 {"t.avi", tagged("Other", 302)},
                                                 {"u.avi", tagged("OTHER", 303)},
                                                 {"Other.avi", "someone else's"}};
    for (const auto& [name, bytes] : before) writeFile(in(name), bytes);
    const std::vector<std::string> args = {"rename", "{movie}", in("a.avi"), in("c.avi"), in("t.avi"), in("u.avi")};
    std::map<std::string, std::string> after = {
        {"B.avi", before["a.avi"]}, {"C.avi", before["c.avi"]}, {"t.avi", before["t.avi"]}, {"Other.avi", before["Other.avi"]}};
    std::string out = in("a.avi") + ": would be renamed to " + in("B.avi") + "\n" + in("c.avi") +
                      ": would be renamed to " + in("C.avi") + "\n";
    std::string err = "velmora-tag: " + in("t.avi") + ": " + in("Other.avi") + " exists; not renamed\n";
    if (system.ignoresCase) {  // OTHER.avi is Other.avi there
      err += "velmora-tag: " + in("u.avi") + ": " + in("OTHER.avi") + " exists; not renamed\n";
      after["u.avi"] = before["u.avi"];
    } else {
      out += in("u.avi") + ": would be renamed to " + in("OTHER.avi") + "\n";
      after["OTHER.avi"] = before["u.avi"];
    }

    std::vector<std::string> dryArgs = args;
    dryArgs.insert(dryArgs.begin() + 1, "--dry-run");
    const ToolRun dry = run(dryArgs);
    EXPECT_EQ(dry.out, out) << system.name;
    EXPECT_EQ(dry.err, err) << system.name;
    EXPECT_EQ(dry.status, 1) << system.name;
    const auto untouched = folderContents(mountpoint);
    EXPECT_TRUE(untouched == before) << system.name << " holds " << names(untouched);
    const ToolRun real = run(args);
    EXPECT_EQ(real.err, err) << system.name;
    EXPECT_EQ(real.status, 1) << system.name;
    const auto renamed = folderContents(mountpoint);  // nothing claimed is left behind
    EXPECT_TRUE(renamed == after) << system.name << " holds " << names(renamed);
  }
  if (mounted == 0) GTEST_SKIP() << "no FUSE file system could be mounted here";
}

#ifdef NO_FLAG_FS
// Where the rename over the claimed name fails, the file keeps its name and the claim goes; where
// another program's file takes the claimed name first, that file stays.
TEST_F(RenameFileSystemTest, AClaimThatFailsLeavesEveryFileAsItWas) {
  const std::string other = "someone else's";
  const struct {
    const char* option;
    std::string error;
    std::map<std::string, std::string> after;  // beside a.avi
  } cases[] = {
      {"failing-rename", "cannot rename to B.avi: Input/output error", {}},
      {"taken=B.avi", "B.avi exists; not renamed", {{"B.avi", other}}},
  };
  for (const auto& c : cases) {
    const std::string place = std::string(c.option).substr(0, std::string(c.option).find('='));
    const std::string mountpoint = m_dir.path(place + "-mnt");
    const FuseMount mount(mountpoint, noFlag({"no-link", c.option})(m_dir.path(place), mountpoint),
                          m_dir.path(place + ".log"));
    if (!mount.why().empty()) GTEST_SKIP() << mount.why();
    const std::string from = mountpoint + "/a.avi", bytes = tagged("B", 300);
    writeFile(from, bytes);
    const ToolRun result = run({"rename", "{movie}", from});
    std::string error = c.error;
    error.insert(error.find("B.avi"), mountpoint + "/");
    EXPECT_EQ(result.err, "velmora-tag: " + from + ": " + error + "\n") << c.option;
    EXPECT_EQ(result.status, 1) << c.option;
    auto after = c.after;
    after["a.avi"] = bytes;
    const auto contents = folderContents(mountpoint);
    EXPECT_TRUE(contents == after) << c.option << " holds " << names(contents);
  }
}
#endif

// Another hard link of the file under the new name is a name taken, in the dry run as in the real.
TEST_F(RenameFileSystemTest, AnotherLinkOfTheFileUnderTheNewNameIsTaken) {
  const std::string from = file("a.avi", tagged("B", 300)), twin = m_dir.path("B.avi");
  ASSERT_EQ(::link(from.c_str(), twin.c_str()), 0);
  const std::string err = "velmora-tag: " + from + ": " + twin + " exists; not renamed\n";
  for (const bool dryRun : {true, false}) {
    const ToolRun result = dryRun ? run({"rename", "--dry-run", "{movie}", from}) : run({"rename", "{movie}", from});
    EXPECT_EQ(result.out, "") << dryRun;
    EXPECT_EQ(result.err, err) << dryRun;
    EXPECT_EQ(result.status, 1) << dryRun;
    EXPECT_EQ(readFile(from), tagged("B", 300)) << dryRun;
    EXPECT_EQ(readFile(twin), tagged("B", 300)) << dryRun;
  }
}

// A dry run asks once whether a folder may be written for the files of it in a row: each folder
// of a run still gets its own answer, and a folder met again after another one too.
TEST_F(RenameFileSystemTest, ADryRunAnswersForEachFolderItMeets) {
  makeFolder(m_dir.path("open"));
  makeFolder(m_dir.path("shut"));
  const std::string first = file("open/a.avi", tagged("A2", 300)), shut = file("shut/b.avi", tagged("B2", 300)),
                    again = file("open/c.avi", tagged("C2", 300));
  // Open to the ordinary user a run as root runs as; shut to everyone but root.
  ASSERT_EQ(::chmod(m_dir.path("open").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(m_dir.path("shut").c_str(), 0555), 0);
  const ToolRun dry = runAsOrdinaryUser({"rename", "--dry-run", "{movie}", first, shut, again});
  ::chmod(m_dir.path("shut").c_str(), 0755);
  EXPECT_EQ(dry.out, first + ": would be renamed to " + m_dir.path("open/A2.avi") + "\n" + again +
                         ": would be renamed to " + m_dir.path("open/C2.avi") + "\n");
  EXPECT_EQ(dry.err, "velmora-tag: " + shut + ": would fail: cannot rename to " + m_dir.path("shut/B2.avi") +
                         ": Permission denied\n");
  EXPECT_EQ(dry.status, 1);
}
