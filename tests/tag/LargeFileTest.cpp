// A sparse file past 4 GiB: the trailer must land at the real end, and nothing else change.
#include "MovieTag.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace velmora::test;

namespace {

constexpr std::int64_t kFiveGiB = std::int64_t{5} << 30;
constexpr std::int64_t kMarkers[] = {0, (std::int64_t{4} << 30) - 100, kFiveGiB - 4096};
constexpr std::size_t kMarkerSize = 4096;

class Fd {
public:
  explicit Fd(const std::string& path, int flags) : m_fd(::open(path.c_str(), flags, 0644)) {}
  ~Fd() { if (m_fd >= 0) ::close(m_fd); }
  int get() const { return m_fd; }

private:
  int m_fd;
};

std::string markerAt(std::int64_t offset) { return movieData(kMarkerSize + 7).substr(offset % 7, kMarkerSize); }

std::string readAt(const Fd& fd, std::int64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  const ssize_t got = ::pread(fd.get(), bytes.data(), size, offset);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

void makeSparseFile(const std::string& path) {
  Fd fd(path, O_RDWR | O_CREAT | O_TRUNC);
  ASSERT_GE(fd.get(), 0);
  ASSERT_EQ(::ftruncate(fd.get(), kFiveGiB), 0);
  for (std::int64_t offset : kMarkers) {
    const std::string marker = markerAt(offset);
    ASSERT_EQ(::pwrite(fd.get(), marker.data(), marker.size(), offset), static_cast<ssize_t>(marker.size()));
  }
}

// The markers are intact, and the only data anywhere lies near them or in the trailer: the
// rest of the file is still a hole.
void expectOnlyMarkersAndTrailer(const std::string& path, const std::string& trailer) {
  Fd fd(path, O_RDONLY);
  for (std::int64_t offset : kMarkers) EXPECT_EQ(readAt(fd, offset, kMarkerSize), markerAt(offset)) << offset;
  EXPECT_EQ(readAt(fd, kFiveGiB, 200), trailer);
  std::int64_t dataBytes = 0;
  for (off_t at = 0;;) {
    const off_t data = ::lseek(fd.get(), at, SEEK_DATA);
    if (data < 0) break;
    const off_t hole = ::lseek(fd.get(), data, SEEK_HOLE);
    dataBytes += hole - data;
    at = hole;
  }
  EXPECT_LT(dataBytes, std::int64_t{1} << 20);
}

}  // namespace

TEST(LargeFile, FiveGiBFileIsTaggedAtItsRealEnd) {
  TempDir dir;
  const std::string path = dir.file("big.avi");
  makeSparseFile(path);
  CMovieTag tag;
  tag.Load(path.c_str());
  EXPECT_EQ(tag.HasTag(), 0);
  tag.SetMovie("Big");
  tag.SetGenre("010");
  ASSERT_EQ(tag.Save(nullptr), 1);
  EXPECT_EQ(fileSize(path), kFiveGiB + 128);
  expectOnlyMarkersAndTrailer(path, makeTrailer({"Big", "", "", "", "010", 0}));

  CMovieTag reread;
  reread.Load(path.c_str());
  ASSERT_EQ(reread.HasTag(), 1);
  EXPECT_STREQ(reread.GetMovie(), "Big");
  reread.SetComment("rewritten");
  ASSERT_EQ(reread.Save(nullptr), 1);
  EXPECT_EQ(fileSize(path), kFiveGiB + 128);
  expectOnlyMarkersAndTrailer(path, makeTrailer({"Big", "", "", "rewritten", "010", 0}));
}
