// velmora-tag under the faults a user's machine produces: size limits, files that cannot be read,
// concurrent writers, files that change while being read, output that cannot be written.
#include "ToolFixture.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

using FaultTest = ToolFixture;

// A full tag whose six fields are all set, so a later `set --movie New` shows whether the other
// five survive: the expected trailers below repeat them with only the first one changed. It is 128
// bytes long, which the sizes worked out in the tests count on.
const std::string kOldTrailer = makeTrailer({"Old", "Old author", "1970", "old comment", "004", 3});

#ifndef _WIN32

// Another program holding a write lease, as a file server with kernel oplocks does: the next open
// of the file breaks it, and the holder gives it up as soon as it is told.
class LeaseHolder {
public:
  // Forks the holder and returns only once it has reported over the pipe, so a tool started after
  // the constructor surely meets the lease. Where the pipe, the fork or the lease fails, held() is
  // false and the test can skip.
  explicit LeaseHolder(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    m_pid = ::fork();
    // The child never comes back from hold(), or it would run the rest of the test a second time.
    if (m_pid == 0) hold(path, ready[1]);
    ::close(ready[1]);
    // With the parent's copy of the write end closed, a child that dies without a word gives end
    // of file: read returns 0 and held() stays false, where an open copy would leave the read
    // waiting for ever.
    char byte = 0;
    m_held = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
  }
  ~LeaseHolder() {
    // m_pid is -1 when the pipe or the fork failed, and kill(-1) would signal every process the
    // user may signal. After the kill, waitpid collects the child so that none is left as a
    // zombie.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  bool held() const { return m_held; }

private:
  // Runs in the child until it is killed. A lease serves for one break only: after the first open
  // of the file the holder gives it up and just pauses, so a test needs a new LeaseHolder for each
  // run of the tool.
  [[noreturn]] static void hold(const std::string& path, int ready) {
    // SIGIO, which announces the break, is blocked before the lease is taken. Its default action
    // ends the process, and a break that comes before sigwait has to stay pending until it is
    // fetched there.
    sigset_t breaks;
    sigemptyset(&breaks);
    sigaddset(&breaks, SIGIO);
    ::sigprocmask(SIG_BLOCK, &breaks, nullptr);
    const int fd = ::open(path.c_str(), O_RDONLY);
    // The kernel grants a write lease only while nobody else has the file open, so the test must
    // have closed it before.
    const bool leased = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (::write(ready, leased ? "y" : "n", 1) != 1 || !leased) ::_exit(1);
    int signal = 0;
    ::sigwait(&breaks, &signal);
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::pause();
    ::_exit(0);
  }

  pid_t m_pid = -1;
  bool m_held = false;
};

#endif

}  // namespace

#ifndef _WIN32

TEST_F(FaultTest, WritesPastAFileSizeLimitAreUndoneAndReported) {
  // `ulimit -f 4` lets files grow to 4096 bytes: both writes below start and then fail part-way.
  const std::string data = movieData(4000);
  const std::string untagged = file("untagged.avi", data), tagged = file("tagged.avi", data + kOldTrailer);
  const std::string small = file("small.avi", movieData(100));
  const ToolRun result = runCommand({"/bin/bash", "-c", "ulimit -f 4; exec \"$0\" \"$@\"", VELMORA_TAG_BINARY, "set",
                              "--movie", "New", untagged, tagged, small});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(untagged + ": cannot write the tag: File too large\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(tagged + ": cannot write the tag: File too large\n"), std::string::npos) << result.err;
  EXPECT_EQ(readFile(untagged), data);
  EXPECT_EQ(readFile(tagged), data + kOldTrailer);
  EXPECT_EQ(readFile(small), movieData(100) + makeTrailer({"New", "", "", "", "000", 0}));  // the batch went on
}

// Mode 0200 lets the owner write but not read. The tool runs as an ordinary user because root
// passes over the mode bits and would read the file after all.
TEST_F(FaultTest, UnreadableFilesAreErrorsNeverUntagged) {
  makeFolder(m_dir.path("lib"));
  const std::string hidden = file("lib/hidden.avi", movieData(300) + kOldTrailer);
  const std::string open = file("lib/open.avi", movieData(300));
  ::chmod(hidden.c_str(), 0200);
  ::chmod(m_dir.path("lib").c_str(), 0755);
  for (const char* format : {"--json", ""}) {
    std::vector<std::string> args{"show", m_dir.path("lib")};
    // The empty format stands for plain text and must add no argument, as an empty string would
    // count as one more operand.
    if (*format) args.insert(args.begin() + 1, format);
    const ToolRun shown = runAsOrdinaryUser(args);
    EXPECT_EQ(shown.status, 1) << format;
    EXPECT_EQ(shown.err, "velmora-tag: " + hidden + ": cannot read the tag: Permission denied\n");
    EXPECT_EQ(shown.out.find("hidden"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("open.avi"), std::string::npos) << shown.out;
  }
}

TEST_F(FaultTest, RecordsThatCannotBeReadAreReportedWithTheSystemsReason) {
  // A missing file fails when it is opened; m_dir.path() with no name is the test's folder itself,
  // which gives the second reason.
  const struct {
    std::string source;
    const char* reason;
  } cases[] = {{m_dir.path("missing.jsonl"), "No such file or directory"}, {m_dir.path(), "Is a directory"}};
  for (const auto& c : cases) {
    const ToolRun result = run({"import", c.source});
    EXPECT_EQ(result.status, 1) << c.source;
    EXPECT_EQ(result.err, "velmora-tag: " + c.source + ": " + c.reason + "\n");
  }
}

// "Resource temporarily unavailable" is the text of EAGAIN, which an open with O_NONBLOCK gets
// when it runs into a lease. The tool must not take such a file for an untagged one: set would
// then append a second tag, and remove would report success with the tag still there.
TEST_F(FaultTest, SetAndRemoveRefuseAFileWhoseTagCannotBeRead) {
  if (!std::ifstream("/proc/sys/fs/leases-enable").good()) GTEST_SKIP() << "no file leases on this system";
  const std::string original = movieData(500) + kOldTrailer;
  const std::string leased = file("leased.avi", original), other = file("other.avi", original);
  const struct {
    std::vector<std::string> args;
    std::string changedOther;
  } cases[] = {
      {{"set", "--movie", "New", leased, other}, movieData(500) + makeTrailer({"New", "Old author", "1970", "old comment", "004", 3})},
      {{"remove", leased, other}, movieData(500)},
  };
  for (const auto& c : cases) {
    // The case before has changed this file, so it starts afresh. The leased one is not written
    // again, since each case has to leave it as it was.
    writeFile(other, original);
    LeaseHolder lease(leased);
    if (!lease.held()) GTEST_SKIP() << "cannot take a lease here";
    const ToolRun result = run(c.args);
    EXPECT_EQ(result.status, 1) << c.args[0];
    EXPECT_EQ(result.err, "velmora-tag: " + leased +
                              ": cannot read the tag: Resource temporarily unavailable; not changed\n") << c.args[0];
    EXPECT_EQ(readFile(leased), original) << c.args[0];
    EXPECT_EQ(readFile(other), c.changedOther) << c.args[0];
  }
  // The holder of the last case is gone with its scope, and its lease was broken by the tool, so
  // show gets one of its own.
  LeaseHolder lease(leased);
  const ToolRun shown = run({"show", "--json", leased});
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err.find("cannot read the tag: Resource temporarily unavailable"), std::string::npos) << shown.err;
}

// The file swings between 128 bytes, the first trailer alone, and 128 + 1000 + 128 = 1256. A
// reader that learns the size 1256 and then looks for the tag at 1128 finds nothing there if the
// cut came in between. Whether a run meets that moment is chance, so the status is not checked,
// only that no answer is wrong.
TEST_F(FaultTest, AFileChangingSizeWhileReadIsReportedAsThat) {
  // Another program cuts the file to its first 128 bytes and writes the rest back, over and over:
  // each state ends with a tag, so any "untagged" is a read that mistook the change for the file.
  const std::string whole = kOldTrailer + movieData(1000) + kOldTrailer;
  const std::string path = file("moving.avi", whole);
  std::atomic<bool> done{false};
  std::thread mover([&] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    const std::string rest = whole.substr(128);
    while (!done)
      if (::ftruncate(fd, 128) != 0 || ::pwrite(fd, rest.data(), rest.size(), 128) != static_cast<ssize_t>(rest.size()))
        break;
    ::close(fd);
  });
  // Naming the same file 3000 times gives one process 3000 tries at the race, without the cost of
  // starting a new one for each.
  std::vector<std::string> command(3000, path);
  command.insert(command.begin(), {"show", "--json"});
  const ToolRun shown = run(command);
  done = true;
  mover.join();
  EXPECT_EQ(shown.out.find("\"tagged\":false"), std::string::npos);
  // Goes through the error output line by line; an empty one passes, as no read need have met a
  // change.
  for (std::size_t line = 0, end; (end = shown.err.find('\n', line)) != std::string::npos; line = end + 1)
    ASSERT_EQ(shown.err.substr(line, end - line), "velmora-tag: " + path + ": changed while being read");
}

TEST_F(FaultTest, AFileThatCannotBeWrittenIsRefusedForItsRealReason) {
  const std::string original = movieData(200) + kOldTrailer;
  const struct {
    const char* name;
    mode_t mode;
    std::string reason;
  } cases[] = {
      {"locked-up.avi", 0000, "Permission denied; not changed"},
      {"someone-elses.avi", 0644, "Permission denied; not changed"},  // root's, run as another user
      {"read-only.avi", 0444, "File is read only"},
  };
  for (const auto& c : cases) {
    const std::string path = file(c.name, original);
    ::chmod(path.c_str(), c.mode);
    if (::geteuid() != 0 && c.mode == 0644) continue;  // needs a file that is not ours
    const ToolRun result = runAsOrdinaryUser({"set", "--movie", "New", path});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.err, "velmora-tag: " + path + ": " + c.reason + "\n");
    ::chmod(path.c_str(), 0644);  // its owner may not read a 0000 file either
    EXPECT_EQ(readFile(path), original) << c.name;
  }
  // A read-only mount, made in a namespace of our own so that no privilege is needed, where the
  // system lets anyone make one.
  const ToolRun probe = runCommand({"/usr/bin/unshare", "--user", "--map-root-user", "--mount", "/bin/true"});
  if (probe.status != 0) GTEST_SKIP() << "cannot make a mount namespace here: " << probe.err;
  const std::string mounted = file("mounted.avi", original);
  const ToolRun onMount = runCommand({"/usr/bin/unshare", "--user", "--map-root-user", "--mount", "/bin/sh", "-c",
                                      "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" || exit 99; exec \"$@\"",
                                      m_dir.path(), VELMORA_TAG_BINARY, "set", "--movie", "New", mounted});
  if (onMount.status == 99 || onMount.status == -1) GTEST_SKIP() << "cannot make a read-only mount here: " << onMount.err;
  EXPECT_EQ(onMount.status, 1);
  EXPECT_EQ(onMount.err, "velmora-tag: " + mounted + ": Read-only file system; not changed\n");
  EXPECT_EQ(readFile(mounted), original);
}

// Writing needs only the mode bits, but setting a file's times to given values takes its owner or
// root. The refusal has to come before the tag is written, which the unchanged content shows; the
// last run proves that the times alone stood in the way.
TEST_F(FaultTest, KeepTimeRefusesAFileWhoseTimesCannotBeKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner takes root to make";
  const std::string original = movieData(200) + kOldTrailer;
  const std::string shared = file("shared.avi", original);
  ::chmod(shared.c_str(), 0666);  // anyone may write it; only its owner may set its times
  const ToolRun result = runAsOrdinaryUser({"set", "--keep-time", "--movie", "New", shared});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "velmora-tag: " + shared + ": its times cannot be kept: Operation not permitted; not changed\n");
  EXPECT_EQ(readFile(shared), original);
  ASSERT_EQ(runAsOrdinaryUser({"set", "--movie", "New", shared}).status, 0);  // without --keep-time it may
}

TEST_F(FaultTest, RemoveKeepTimeOnAnUntaggedFileKeepsBothTimes) {
  const std::string path = file("plain.avi", movieData(200));
  // Under relatime, the usual mount option, a read moves the access time only when it is not later
  // than the write time. With 1,000,000,000 before 1,500,000,000, the tool's look for a tag would
  // move it, so an unrestored access time shows.
  const timespec old[2] = {{1'000'000'000, 0}, {1'500'000'000, 0}};  // read before last written
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  const ToolRun result = run({"remove", "--keep-time", path});
  EXPECT_EQ(result.status, 0);
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_atim.tv_sec, old[0].tv_sec);
  EXPECT_EQ(status.st_mtim.tv_sec, old[1].tv_sec);
}

// Another program's lock (lockf, as a recorder may hold one), given up after `holdFor` or when
// the holder goes, whichever comes first.
// POSIX: lockf, as a program using fcntl locks takes it; Bsd: flock, kept apart from those on
// local Linux file systems.
enum class LockKind { Posix, Bsd };

class LockHolder {
public:
  LockHolder(const std::string& path, std::chrono::milliseconds holdFor, LockKind kind = LockKind::Posix)
      : m_fd(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    m_held = m_fd >= 0 && (kind == LockKind::Posix ? ::lockf(m_fd, F_TLOCK, 0) : ::flock(m_fd, LOCK_EX | LOCK_NB)) == 0;
    m_release = std::thread([this, holdFor] {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_stop.wait_for(lock, holdFor, [this] { return m_stopping; });
      ::close(m_fd);
    });
  }
  ~LockHolder() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_stop.notify_all();
    m_release.join();
  }
  bool held() const { return m_held; }

private:
  int m_fd;
  bool m_held = false;
  std::mutex m_mutex;
  std::condition_variable m_stop;
  bool m_stopping = false;
  std::thread m_release;
};

TEST_F(FaultTest, ALockHeldByAnotherProgramIsWaitedForWithinABound) {
  const std::string original = movieData(300) + kOldTrailer;
  const std::string tagged = movieData(300) + makeTrailer({"New", "", "", "", "000", 0});
  for (const LockKind kind : {LockKind::Posix, LockKind::Bsd}) {
    const std::string name = kind == LockKind::Posix ? "posix" : "bsd";
    const std::string locked = file(name + ".avi", original), other = file(name + "-other.avi", movieData(300));
    {
      LockHolder lock(locked, std::chrono::seconds(6), kind);
      ASSERT_TRUE(lock.held()) << name;
      const ToolRun result = run({"set", "--lock-wait", "1.5", "--movie", "New", locked, other});
      EXPECT_EQ(result.status, 1) << name;
      EXPECT_EQ(result.err, "velmora-tag: " + locked + ": waiting for the lock another program holds on it\n"
                            "velmora-tag: " + locked + ": locked by another program; not changed\n");
      EXPECT_EQ(readFile(locked), original) << name;
      EXPECT_EQ(readFile(other), tagged) << name;  // the batch went on
    }
    LockHolder lock(locked, std::chrono::milliseconds(300), kind);
    const ToolRun waited = run({"remove", locked});  // within the default wait
    EXPECT_EQ(waited.status, 0) << name << waited.err;
    EXPECT_EQ(readFile(locked), movieData(300)) << name;
  }
}

// On threads too, the wait for a lock is said while it lasts, not once the files before it are done.
TEST_F(FaultTest, TheWaitForALockIsSaidWhileItLasts) {
  const std::string locked = file("locked.avi", movieData(300));
  std::vector<std::string> args{VELMORA_TAG_BINARY, "set", "--jobs", "4", "--lock-wait", "4", "--movie", "New", locked};
  for (int i = 0; i < 20; ++i) args.push_back(file("f" + std::to_string(i) + ".avi", movieData(300)));
  LockHolder lock(locked, std::chrono::seconds(3));
  ASSERT_TRUE(lock.held());
  const std::string out = m_dir.path(".out"), err = m_dir.path(".err");
  ToolProcess writer(args, out, err);
  const auto start = std::chrono::steady_clock::now();
  while (readFile(err).find("waiting for the lock") == std::string::npos &&
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(readFile(err), "velmora-tag: " + locked + ": waiting for the lock another program holds on it\n");
  EXPECT_EQ(writer.wait(), 0);
}

// One 7-byte record after another, with O_APPEND, as a recording or a download writes.
class Recorder {
public:
  explicit Recorder(const std::string& path) : m_fd(::open(path.c_str(), O_WRONLY | O_APPEND)) {
    m_thread = std::thread([this] {
      for (int n = 0; !m_done; ++n) {
        if (::write(m_fd, record(n).data(), 7) != 7) break;
        m_records = n + 1;
        if (n % 8 == 7) std::this_thread::sleep_for(std::chrono::microseconds(50));  // bursts, as data arrives
      }
    });
  }
  // Returns once a record beyond the first `count` went out.
  void waitBeyond(int count) const {
    while (m_records <= count && !m_done) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  int records() const { return m_records; }
  // Stops and says how many records went out.
  int stop() {
    m_done = true;
    m_thread.join();
    ::close(m_fd);
    return m_records;
  }
  static std::string record(int n) {
    const std::string digits = std::to_string(n % 1'000'000);
    return "R" + std::string(6 - digits.size(), '0') + digits;
  }

private:
  int m_fd;
  std::atomic<bool> m_done{false};
  std::atomic<int> m_records{0};
  std::thread m_thread;
};

TEST_F(FaultTest, SetNeverOverwritesWhatAnotherProgramAppends) {
  const std::string data = movieData(1000);
  const std::string path = m_dir.path("recording.avi");
  for (int round = 0; round < 20; ++round) {
    writeFile(path, data);
    Recorder recorder(path);
    int tags = 0, seen = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // A record begun after the last set returned, so that the file never ends in its trailer
      // (which a set would rewrite in place) even when a loaded machine holds the recorder back.
      // The count may lag one record behind the file, hence one more.
      recorder.waitBeyond(seen + 1);
      const ToolRun result = run({"set", "--movie", "Live " + std::to_string(attempt), path});
      seen = recorder.records();
      // The growth shows while the tag is read, or between the read and the write.
      const std::string changed = "velmora-tag: " + path + ": changed while being ";
      if (result.status == 0)
        ++tags;
      else
        EXPECT_TRUE(result.err == changed + "read; not changed\n" || result.err == changed + "tagged; not changed\n")
            << result.err;
    }
    const int records = recorder.stop();
    // Every record in order, with nothing between them but whole trailers, one per set that succeeded.
    const std::string bytes = readFile(path);
    ASSERT_EQ(bytes.compare(0, data.size(), data), 0);
    std::size_t at = data.size();
    int next = 0, trailers = 0;
    while (at < bytes.size()) {
      if (bytes.compare(at, 7, Recorder::record(next)) == 0) {
        at += 7;
        ++next;
      } else if (bytes.compare(at, 5, "Live ") == 0 && bytes.compare(at + 121, 7, "KELMTAG") == 0) {
        at += 128;
        ++trailers;
      } else {
        break;
      }
    }
    ASSERT_EQ(at, bytes.size()) << "round " << round << ": bytes lost at record " << next;
    EXPECT_EQ(next, records) << "round " << round;
    EXPECT_EQ(trailers, tags) << "round " << round;
  }
}

TEST_F(FaultTest, AWriterKilledAtAnyMomentLeavesEachFileOldOrNewOrRepairedByTheNext) {
  // Each new trailer crosses a 4 KiB page, where the kernel may stop a write when a kill comes;
  // every other round the files have a tag, which the writer then replaces in place.
  constexpr std::size_t kSizes[] = {4095, 4050, 4000, 8100, 8190};
  constexpr std::size_t kFiles = 200;
  constexpr int kKills = 150;
  std::vector<std::string> args{VELMORA_TAG_BINARY, "set", "--movie", "New"};
  for (std::size_t i = 0; i < kFiles; ++i) args.push_back(m_dir.path("f" + std::to_string(i) + ".avi"));
  for (std::size_t i = 0; i < kFiles; ++i) writeFile(args[4 + i], movieData(kSizes[i % 5]));
  // Cutting back to the data is far cheaper than writing each file again.
  const auto reset = [&](bool tagged) {
    for (std::size_t i = 0; i < kFiles; ++i) {
      std::filesystem::resize_file(args[4 + i], kSizes[i % 5]);
      if (tagged) std::ofstream(args[4 + i], std::ios::binary | std::ios::app) << kOldTrailer;
    }
  };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runProgram(args, m_dir.path(".log"), m_dir.path(".log")), 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(17);
  const std::string tags[] = {makeTrailer({"New", "", "", "", "000", 0}),
                              makeTrailer({"New", "Old author", "1970", "old comment", "004", 3})};
  for (int kill = 0; kill < kKills; ++kill) {
    const bool tagged = kill % 2 == 1;
    reset(tagged);
    {
      ToolProcess writer(args, m_dir.path(".log"), m_dir.path(".log"));
      std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned long>(whole.count())));
      writer.kill();
    }
    const ToolRun next = runCommand(args);
    ASSERT_EQ(next.status, 0) << next.err;
    for (std::size_t i = 0; i < kFiles; ++i)
      ASSERT_EQ(readFile(args[4 + i]), movieData(kSizes[i % 5]) + tags[tagged]) << "kill " << kill << ", file " << i;
  }
}

TEST_F(FaultTest, AFailedCloseIsUndoneUnderTheLockSoNoOtherWriterIsLost) {
  // The close fails after the change; another writer that tries the file just then must find it
  // still locked, or its change would be overwritten by the undo.
  const std::string tagged = movieData(300) + kOldTrailer, untagged = movieData(300);
  // The three changes need different undoing: old bytes written back, an appended trailer cut off,
  // a removed one restored.
  const struct {
    const char* name;
    std::string original;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"in-place.avi", tagged, {"set", "--movie", "New"}, "cannot write the tag"},
      {"appended.avi", untagged, {"set", "--movie", "New"}, "cannot write the tag"},
      {"removed.avi", tagged, {"remove"}, "cannot remove the tag"},
  };
  const std::string log = m_dir.path(".other-writer");
  for (const auto& c : cases) {
    const std::string path = file(c.name, c.original);
    std::vector<std::string> args = c.args;
    args.push_back(path);
    // The preloaded library really closes the descriptor before its other writer tries the lock.
    // "locked out" therefore shows that the tool's lock outlives the descriptor it wrote through
    // and still covers the undo.
    const ToolRun result = run(args, [&] {
      ::setenv("LD_PRELOAD", FAILING_CLOSE_LIBRARY, 1);
      ::setenv("VELMORA_FAILING_CLOSE", path.c_str(), 1);
      ::setenv("VELMORA_OTHER_WRITER_LOG", log.c_str(), 1);
    });
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.err, "velmora-tag: " + path + ": " + c.message + ": Input/output error\n") << c.name;
    EXPECT_EQ(readFile(log), "locked out") << c.name;
    EXPECT_EQ(readFile(path), c.original) << c.name;
  }
}

// Every write to /dev/full fails with ENOSPC. Short output may sit in a buffer until the program
// ends, so the failure can show only at the last flush, and the status must still be 1.
TEST_F(FaultTest, OutputThatCannotBeWrittenFailsEveryCommand) {
  const std::string path = file("f.avi", movieData(10) + kOldTrailer);
  const std::vector<std::vector<std::string>> cases = {
      {"genres"}, {"ratings"}, {"--help"}, {"--version"}, {"show", path}, {"show", "--json", path}};
  for (const auto& args : cases) {
    std::vector<std::string> command = args;
    command.insert(command.begin(), VELMORA_TAG_BINARY);
    const std::string err = m_dir.path(".stderr");
    EXPECT_EQ(runProgram(command, "/dev/full", err), 1) << args[0];
    EXPECT_EQ(readFile(err), "velmora-tag: standard output: No space left on device\n") << args[0];
  }
}

#endif

// Each set reads the tag, changes one field and writes all of it back. If two could read the same
// state, the later write would drop the other's field. The file starts untagged, so the first
// writer appends and the other five must find that trailer rather than add their own: 1500 + 128
// bytes remain.
TEST_F(FaultTest, ConcurrentSetsOfDifferentFieldsAllLand) {
  const std::string data = movieData(1500);
  const std::string path = m_dir.path("shared.avi");
  const std::vector<std::vector<std::string>> edits = {
      {"--movie", "Movie"}, {"--author", "Author"}, {"--year", "1999"}, {"--comment", "Comment"},
      {"--genre", "7"}, {"--rating", "4"}};
  const std::string expected = data + makeTrailer({"Movie", "Author", "1999", "Comment", "007", 4});
  for (int round = 0; round < 40; ++round) {
    writeFile(path, data);
    std::vector<std::unique_ptr<ToolProcess>> writers;
    // All six are started before any is waited for, so that they overlap, and each has its own
    // log.
    for (std::size_t i = 0; i < edits.size(); ++i) {
      std::vector<std::string> args{VELMORA_TAG_BINARY, "set"};
      args.insert(args.end(), edits[i].begin(), edits[i].end());
      args.push_back(path);
      const std::string log = m_dir.path(".log" + std::to_string(i));
      writers.push_back(std::make_unique<ToolProcess>(args, log, log));
    }
    for (auto& writer : writers) EXPECT_EQ(writer->wait(), 0);
    ASSERT_EQ(readFile(path), expected) << "round " << round;
  }
}
