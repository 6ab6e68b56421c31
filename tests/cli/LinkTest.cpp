// Writers over a folder another user controls: symbolic links planted where a writer meets them
// (named, found by a walk whose records are imported) and a folder swapped for a link while the
// writers run. Nothing outside the folder named may be written, renamed or moved into. Under Wine
// the links are the Unix links the Windows program meets as reparse points.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#ifndef _WIN32
#include "Nobody.h"

#include <csignal>
#include <cstdio>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

using namespace velmora::test;

namespace {

using LinkTest = ToolFixture;

const std::string kLinkRefused = ": is a symbolic link; not changed (--follow writes through links)\n";

// Every name in a folder with its bytes, so that any write, rename or new file shows.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_regular_file() ? readFile(entry.path().string()) : "(folder)";
  return files;
}

// A symbolic link, as a user plants one; false where the system makes none (Windows without the
// right to make links or developer mode; Wine, whose Windows side cannot make them).
bool plantLink(const std::string& target, const std::string& link, bool toFolder) {
#ifndef _WIN32
  (void)toFolder;
  return ::symlink(target.c_str(), link.c_str()) == 0;
#else
  // Found at run time, as the programs are built for systems that had no links to files.
  using CreateLink = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
  const auto create = reinterpret_cast<CreateLink>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
  constexpr DWORD kToFolder = 0x1, kUnprivileged = 0x2;
  const std::filesystem::path from(link), to(target);
  const DWORD kind = toFolder ? kToFolder : 0;
  if (!create || !(create(from.c_str(), to.c_str(), kind | kUnprivileged) || create(from.c_str(), to.c_str(), kind)))
    return false;
  // Wine says yes and makes nothing.
  const DWORD attributes = GetFileAttributesW(from.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#endif
}

struct KernelWay {
  const char* name;
  void (*inChild)();
};

#ifndef _WIN32
// The kernel as one without openat2, for the one-folder-at-a-time way: the call fails with ENOSYS.
void withoutOpenat2() {
  const sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), const_cast<sock_filter*>(filter)};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    ::_exit(99);
}

constexpr KernelWay kKernelWays[] = {{"openat2", nullptr}, {"without openat2", withoutOpenat2}};
#else
constexpr KernelWay kKernelWays[] = {{"Windows", nullptr}};
#endif

std::function<void()> childSetUp(const KernelWay& way) { return way.inChild ? std::function<void()>(way.inChild) : nullptr; }

// A user's folder with a movie of theirs, a link to a file outside it and a link to a folder
// outside it, as `ls -l` would show them:
//   user/a.avi, user/b.avi -> elsewhere/passwd, user/dirlink -> elsewhere/sub (holding x.avi)
class PlantedLinks {
public:
  explicit PlantedLinks(const TempFolder& dir)
      : m_user(dir.folder("user")),
        m_elsewhere(dir.folder("elsewhere")),
        m_sub(dir.folder("elsewhere/sub")),
        m_dirlink(dir.path("user/dirlink")),
        a(dir.file("user/a.avi", movie("Mine"))),
        b(dir.path("user/b.avi")),
        x(dir.path("user/dirlink/x.avi")) {
    dir.file("elsewhere/passwd", movie("Passwd"));
    dir.file("elsewhere/sub/x.avi", movie("Sub"));
    planted = plantLink(dir.path("elsewhere/passwd"), b, false) && plantLink(m_sub, m_dirlink, true);
    m_before = snapshot(m_elsewhere);
    m_beforeSub = snapshot(m_sub);
  }

  static std::string movie(const std::string& title) { return movieData(300) + makeTrailer({title, "", "", "", "", 0}); }
  bool outsideUnchanged() const {
    return snapshot(m_elsewhere) == m_before && snapshot(m_sub) == m_beforeSub;
  }
  std::string refusals() const { return "velmora-tag: " + b + kLinkRefused + "velmora-tag: " + x + kLinkRefused; }

  const std::string m_user, m_elsewhere, m_sub, m_dirlink;
  const std::string a, b, x;
  bool planted = false;

private:
  std::map<std::string, std::string> m_before, m_beforeSub;
};

}  // namespace

// Each writer, on the links as a shell's `user/*` names them and as records of `show --json user`
// (which follows them, as find -L does) name them: the user's own file is written, the links are
// refused by name, exit status 1, and a dry run says the same.
TEST_F(LinkTest, WritersRefuseFilesBehindLinksNamedOrInRecords) {
  for (const KernelWay& way : kKernelWays) {
    for (const bool dryRun : {false, true}) {
      TempFolder dir;
      const PlantedLinks planted(dir);
      if (!planted.planted) GTEST_SKIP() << "the system makes no symbolic links here";
      const ToolRun listed = run({"show", "--json", planted.m_user});
      ASSERT_EQ(listed.status, 0) << listed.err;
      ASSERT_NE(listed.out.find(planted.x), std::string::npos);  // reading follows the links
      std::string records = listed.out;
      for (std::size_t at = 0; (at = records.find("\"movie\":", at)) != std::string::npos; at += 8)
        records.replace(at + 8, records.find(',', at) - at - 8, "\"Imported\"");
      const std::string recordsFile = dir.file("records.jsonl", records);
      const std::vector<std::vector<std::string>> commands = {
          {"set", "--movie", "New", planted.a, planted.b, planted.x},
          {"remove", planted.b, planted.x},
          {"import", recordsFile},
          {"rename", "{movie}", planted.b, planted.x},
      };
      for (std::vector<std::string> args : commands) {
        const std::string what = args[0] + (dryRun ? " --dry-run" : "") + ", " + way.name;
        if (dryRun) args.insert(args.begin() + 1, "--dry-run");
        const ToolRun result = run(args, childSetUp(way));
        ASSERT_NE(result.status, 99) << "cannot filter system calls here";
        EXPECT_EQ(result.status, 1) << what;
        const std::string err = args[0] != "import" ? planted.refusals()
                                                    : "velmora-tag: " + recordsFile + ":2: " + planted.b + kLinkRefused +
                                                          "velmora-tag: " + recordsFile + ":3: " + planted.x + kLinkRefused;
        EXPECT_EQ(result.err, err) << what;
        EXPECT_TRUE(planted.outsideUnchanged()) << what;
        EXPECT_TRUE(std::filesystem::is_symlink(planted.b) && std::filesystem::is_symlink(planted.m_dirlink)) << what;
      }
      EXPECT_EQ(readFile(planted.a), PlantedLinks::movie(dryRun ? "Mine" : "Imported")) << way.name;
    }
  }
}

// --follow writes through the same links, and its dry run says it would.
TEST_F(LinkTest, FollowWritesThroughLinks) {
  const PlantedLinks planted(m_dir);
  if (!planted.planted) GTEST_SKIP() << "the system makes no symbolic links here";
  const ToolRun dry = run({"set", "--follow", "--dry-run", "--movie", "New", planted.b, planted.x});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, planted.b + ": would set movie \"Passwd\" -> \"New\"\n" + planted.x +
                         ": would set movie \"Sub\" -> \"New\"\n");
  const ToolRun set = run({"set", "-L", "--movie", "New", planted.b, planted.x});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(readFile(m_dir.path("elsewhere/passwd")), PlantedLinks::movie("New"));
  EXPECT_EQ(readFile(m_dir.path("elsewhere/sub/x.avi")), PlantedLinks::movie("New"));
}

#ifndef _WIN32

// A user swaps their folder for a link to another folder, again and again, while the writers run
// over the files in it: whatever the timing, the other folder keeps its names and its bytes, and
// nothing of the user's lands in it. Run as root, the swapping runs as nobody, as a real attacker
// would; anyone else swaps their own folder. Every other attempt goes without openat2.
TEST_F(LinkTest, AFolderSwappedForALinkMidRunNeverLeadsOutOfIt) {
  constexpr int kAttempts = 150;
  constexpr int kFiles = 8;
  const bool root = ::geteuid() == 0;
  ::chmod(m_dir.path().c_str(), 0755);
  const std::string user = m_dir.folder("user"), sub = user + "/sub", parked = user + "/sub.real";
  const std::string victim = m_dir.folder("victim");
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("m" + std::to_string(i) + ".avi");
    writeFile(victim + "/" + names.back(), PlantedLinks::movie("v" + std::to_string(i)));
  }
  const auto victimBefore = snapshot(victim);
  int refusedRuns = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::filesystem::remove_all(sub);
    std::filesystem::remove_all(parked);
    makeFolder(sub);
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
      paths.push_back(sub + "/" + names[static_cast<std::size_t>(i)]);
      writeFile(paths.back(), PlantedLinks::movie("r" + std::to_string(i)));
    }
    if (root)
      for (const std::string& path : std::vector<std::string>{user, sub})
        if (::chown(path.c_str(), Nobody::kId, Nobody::kId) != 0) FAIL() << "cannot give " << path << " to nobody";
    const pid_t swapper = ::fork();
    if (swapper == 0) {
      if (root && !Nobody::become()) ::_exit(1);
      for (unsigned turn = 0;; ++turn) {
        if (::rename(sub.c_str(), parked.c_str()) != 0 || ::symlink(victim.c_str(), sub.c_str()) != 0) ::_exit(2);
        ::usleep(turn % 7 * 20);
        if (::unlink(sub.c_str()) != 0 || ::rename(parked.c_str(), sub.c_str()) != 0) ::_exit(3);
        ::usleep(turn % 5 * 20);
      }
    }
    std::vector<std::string> rename{"rename", "--jobs", attempt % 3 == 0 ? "4" : "1", "{movie}"};
    std::vector<std::string> set{"set", "--movie", "Set", "--jobs", attempt % 3 == 0 ? "4" : "1"};
    rename.insert(rename.end(), paths.begin(), paths.end());
    set.insert(set.end(), paths.begin(), paths.end());
    const KernelWay& way = kKernelWays[attempt % 2];
    const ToolRun renamed = run(rename, childSetUp(way));
    const ToolRun changed = run(set, childSetUp(way));
    ::kill(swapper, SIGKILL);
    int status = 0;
    ::waitpid(swapper, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the swapper stopped: " << WEXITSTATUS(status);
    ASSERT_EQ(snapshot(victim), victimBefore) << "attempt " << attempt << "\n" << renamed.err << changed.err;
    ASSERT_TRUE(renamed.status == 0 || renamed.status == 1) << renamed.err;
    ASSERT_TRUE(changed.status == 0 || changed.status == 1) << changed.err;
    refusedRuns += renamed.status + changed.status;
  }
  std::printf("runs that met the swap and refused: %d of %d\n", refusedRuns, 2 * kAttempts);
}

#endif
