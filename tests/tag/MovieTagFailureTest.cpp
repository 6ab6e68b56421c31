// Saves that cannot complete must report 0 and leave the file exactly as it was. Writes that fail
// part-way are driven through the companion, which meets a size limit as a user's shell sets it.
#include "MovieTag.h"
#include "TestFiles.h"
#ifndef _WIN32
#include "Nobody.h"
#endif

#include <gtest/gtest.h>

#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

constexpr int kSaved = 1, kWasTagged = 2;

#ifndef _WIN32

// Runs `body` in a child process, so limits and identities it changes stay there.
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

// An ordinary user's open of a 0444 file for writing fails before any check of ours; the
// read-only attribute on Windows holds for everyone. Root's case is SaveRefusalTest's.
int asOrdinaryUser(const std::string& folder, const std::function<int()>& body) {
#ifdef _WIN32
  (void)folder;
  return body();
#else
  ::chmod(folder.c_str(), 0755);  // reachable by the unprivileged child
  return inChild([&] {
    if (::geteuid() == 0 && !Nobody::become()) return 100;
    return body();
  });
#endif
}

}  // namespace

TEST(MovieTagFailure, ReadOnlyFileIsNotWritten) {
  TempFolder dir;
  const std::string path = dir.path("movie.avi");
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
