// The refusals only POSIX files can show: files that are not regular, the refused open of an
// ordinary user, and a name swapped for a link once the update has its file.
#include "MovieTag.h"
#include "Nobody.h"
#include "TagReading.h"
#include "TagUpdate.h"
#include "TestFiles.h"
#include "TrailerBytesOf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::test;
using velmora::SaveRefusal;
using velmora::TagUpdate;
using velmora::WriteResult;

namespace {

const std::string kTrailer = makeTrailer({"New", "", "", "", "000", 0});

}  // namespace

// A pipe is never waited on, and neither it nor a device is written.
TEST(SaveRefusalPosix, AFileThatIsNotRegularIsRefused) {
  TempFolder dir;
  const std::string fifo = dir.path("pipe.avi");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    {
      TagUpdate update(path.c_str());
      EXPECT_EQ(update.refusal(), SaveRefusal::NotRegular) << path;
      EXPECT_EQ(update.write(trailerBytesOf(kTrailer)), WriteResult::Kind::NotRegular) << path;
    }
    CMovieTag tag;
    tag.SetMovie("New");
    EXPECT_EQ(tag.Save(path.c_str()), 0) << path;
  }
}

// What was found is said as a kind, never as an errno value no call returned.
TEST(SaveRefusalPosix, AReadingSaysWhatItFoundInsteadOfARegularFile) {
  using Found = velmora::FileError::Found;
  TempFolder dir;
  const std::string fifo = dir.path("pipe.avi");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  makeFolder(dir.path("folder.avi"));
  const struct {
    std::string path;
    Found found;
    SaveRefusal refusal;
  } cases[] = {
      {dir.file("movie.avi", movieData(10)), Found::RegularFile, SaveRefusal::None},
      {dir.path("folder.avi"), Found::Folder, SaveRefusal::NotRegular},
      {fifo, Found::OtherKind, SaveRefusal::NotRegular},
      {"/dev/null", Found::OtherKind, SaveRefusal::NotRegular},
  };
  for (const auto& c : cases) {
    const velmora::TagReading reading = velmora::TagReading::ofPath(c.path.c_str());
    EXPECT_EQ(reading.found(), c.found) << c.path;
    EXPECT_EQ(reading.error(), 0) << c.path;
    EXPECT_EQ(reading.isKnown(), c.found == Found::RegularFile) << c.path;
    EXPECT_EQ(reading.saveRefusal(), c.refusal) << c.path;
  }
}

// An ordinary user's open for writing fails either way; only the file no one may write is read
// only, and the other stays a matter of permission.
TEST(SaveRefusalPosix, ARefusedOpenIsReadOnlyOnlyWhereNoOneMayWrite) {
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0755);  // reachable by nobody
  const std::string readOnly = dir.file("read-only.avi", movieData(10));
  makeReadOnly(readOnly);
  const std::string someoneElses = dir.file("someone-elses.avi", movieData(10));
  const bool root = ::geteuid() == 0;
  const Nobody asNobody;
  TagUpdate refused(readOnly.c_str());
  EXPECT_EQ(refused.refusal(), SaveRefusal::ReadOnly);
  EXPECT_EQ(refused.write(trailerBytesOf(kTrailer)), WriteResult::Kind::ReadOnly);
  EXPECT_EQ(readFile(readOnly), movieData(10));
  if (!root) GTEST_SKIP() << "a file of another owner that its owner may write takes root to make";
  TagUpdate notOurs(someoneElses.c_str());
  EXPECT_EQ(notOurs.refusal(), SaveRefusal::None);
  const WriteResult result = notOurs.write(trailerBytesOf(kTrailer));
  EXPECT_EQ(result, WriteResult::Kind::Failed);
  EXPECT_EQ(result.error.code, EACCES);
  EXPECT_EQ(readFile(someoneElses), movieData(10));
}

// What was checked is what is written: the update holds the file it opened, so a name swapped for
// a link after the check leads the write nowhere else.
TEST(SaveRefusalPosix, ANameSwappedForALinkAfterTheCheckDoesNotRedirectTheWrite) {
  TempFolder dir;
  const std::string path = dir.file("movie.avi", movieData(100));
  const std::string victim = dir.file("victim", "not a movie");
  const std::string moved = dir.path("moved.avi");
  TagUpdate update(path.c_str());
  ASSERT_EQ(update.refusal(), SaveRefusal::None);
  ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
  EXPECT_EQ(update.write(trailerBytesOf(kTrailer)), WriteResult::Kind::Done);
  EXPECT_EQ(readFile(victim), "not a movie");
  EXPECT_EQ(readFile(moved), movieData(100) + kTrailer);
}
