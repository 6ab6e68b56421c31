// Saves that cannot complete must report 0 and leave the file exactly as it was.
#include "MovieTag.h"
#include "TestFiles.h"
#include "UnderWine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

constexpr int kSaved = 1, kFileTooBig = 2, kWasTagged = 4;

#ifndef _WIN32

// Runs `body` in a child process, so limits and identities it changes stay there.
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lets a file grow to `limit` bytes at most; writes past it fail with EFBIG.
void limitFileSize(rlim_t limit) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit rl{limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &rl);
}

int saveUnderLimit(const std::string& path, rlim_t limit) {
  CMovieTag tag;
  tag.Load(path.c_str());
  tag.SetMovie("A title that will not fit");
  tag.SetComment("and a comment");
  limitFileSize(limit);
  const int saved = tag.Save(nullptr);
  return (saved ? kSaved : 0) | (errno == EFBIG ? kFileTooBig : 0) | (tag.HasTag() ? kWasTagged : 0);
}

#endif

// Root may write a 0444 file; an ordinary user may not, which is the case to check. The
// read-only attribute on Windows holds for everyone.
int asOrdinaryUser(const std::string& folder, const std::function<int()>& body) {
#ifdef _WIN32
  (void)folder;
  return body();
#else
  ::chmod(folder.c_str(), 0755);  // reachable by the unprivileged child
  return inChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 100;
    return body();
  });
#endif
}

}  // namespace

#ifdef _WIN32
TEST(MovieTagFailure, WritesFailingPartWay) {
  GTEST_SKIP() << "needs a per-process file size limit (RLIMIT_FSIZE) and fork, which Windows lacks";
}
#else

TEST(MovieTagFailure, AppendFailingPartWayIsUndone) {
  TempDir dir;
  const std::string path = dir.file("movie.avi");
  const std::string original = movieData(1000);
  writeFile(path, original);
  // Room for 50 of the 128 bytes: the write starts, then fails.
  EXPECT_EQ(inChild([&] { return saveUnderLimit(path, 1050); }), kFileTooBig);
  EXPECT_EQ(readFile(path), original);
}

TEST(MovieTagFailure, RewriteFailingPartWayRestoresTheOldTrailer) {
  TempDir dir;
  const std::string path = dir.file("movie.avi");
  const std::string original = movieData(1000) + makeTrailer({"Old", "Author", "1970", "old", "001", 1});
  writeFile(path, original);
  EXPECT_EQ(inChild([&] { return saveUnderLimit(path, 1050); }), kFileTooBig | kWasTagged);
  EXPECT_EQ(readFile(path), original);
}
#endif

TEST(MovieTagFailure, ReadOnlyFileIsNotWritten) {
  VELMORA_SKIP_UNDER_WINE_AS_ROOT("Windows refuses everyone write access to a file with the read-only attribute; "
                                  "Wine leaves that to the Unix mode bits, which do not bind root");
  TempDir dir;
  const std::string path = dir.file("movie.avi");
  const std::string original = movieData(100) + makeTrailer({"Kept", "", "", "", "000", 0});
  writeFile(path, original);
  makeReadOnly(path);
  const int result = asOrdinaryUser(dir.path(), [&] {
    CMovieTag tag;
    tag.Load(path.c_str());
    tag.SetMovie("Changed");
    return (tag.Save(nullptr) ? kSaved : 0) | (tag.HasTag() ? kWasTagged : 0);
  });
  EXPECT_EQ(result, kWasTagged);
  EXPECT_EQ(readFile(path), original);
}
