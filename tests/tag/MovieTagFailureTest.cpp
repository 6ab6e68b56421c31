// Saves that cannot complete must report 0 and leave the file exactly as it was.
#include "MovieTag.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora::test;

namespace {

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

constexpr int kSaved = 1, kFileTooBig = 2, kWasTagged = 4;

int saveUnderLimit(const std::string& path, rlim_t limit) {
  CMovieTag tag;
  tag.Load(path.c_str());
  tag.SetMovie("A title that will not fit");
  tag.SetComment("and a comment");
  limitFileSize(limit);
  const int saved = tag.Save(nullptr);
  return (saved ? kSaved : 0) | (errno == EFBIG ? kFileTooBig : 0) | (tag.HasTag() ? kWasTagged : 0);
}

}  // namespace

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

TEST(MovieTagFailure, ReadOnlyFileIsNotWritten) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);  // reachable by the unprivileged child below
  const std::string path = dir.file("movie.avi");
  const std::string original = movieData(100) + makeTrailer({"Kept", "", "", "", "000", 0});
  writeFile(path, original);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const int result = inChild([&] {
    // Root may write a 0444 file; an ordinary user may not, which is the case to check.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 100;
    CMovieTag tag;
    tag.Load(path.c_str());
    tag.SetMovie("Changed");
    return (tag.Save(nullptr) ? kSaved : 0) | (tag.HasTag() ? kWasTagged : 0);
  });
  EXPECT_EQ(result, kWasTagged);
  EXPECT_EQ(readFile(path), original);
}
