// A sparse file past 4 GiB: the trailer must land at the real end, and nothing else change.
#include "MovieTag.h"
#include "SparseFile.h"
#include "TestFiles.h"
#include "UnderWine.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace velmora::test;

namespace {

constexpr std::int64_t kFiveGiB = std::int64_t{5} << 30;
constexpr std::int64_t kMarkers[] = {0, (std::int64_t{4} << 30) - 100, kFiveGiB - 4096};
constexpr std::size_t kMarkerSize = 4096;

std::string markerAt(std::int64_t offset) {
  return movieData(kMarkerSize + 7).substr(static_cast<std::size_t>(offset % 7), kMarkerSize);
}

void makeSparseFile(const std::string& path) {
  SparseFile file(path, SparseFile::Mode::Create);
  ASSERT_TRUE(file.isOpen());
  ASSERT_TRUE(file.setSize(kFiveGiB));
  for (std::int64_t offset : kMarkers) ASSERT_TRUE(file.writeAt(offset, markerAt(offset)));
}

// The markers are intact, and the trailer follows the data; gives the bytes the file takes.
std::int64_t expectMarkersAndTrailer(const std::string& path, const std::string& trailer) {
  SparseFile file(path, SparseFile::Mode::Open);
  EXPECT_TRUE(file.isOpen());
  for (std::int64_t offset : kMarkers) EXPECT_EQ(file.readAt(offset, kMarkerSize), markerAt(offset)) << offset;
  EXPECT_EQ(file.readAt(kFiveGiB, 200), trailer);
  return file.dataBytes();
}

}  // namespace

TEST(LargeFile, FiveGiBFileIsTaggedAtItsRealEnd) {
  TempFolder dir;
  const std::string path = dir.path("big.avi");
  makeSparseFile(path);
  CMovieTag tag;
  tag.Load(path.c_str());
  EXPECT_EQ(tag.HasTag(), 0);
  tag.SetMovie("Big");
  tag.SetGenre("010");
  ASSERT_EQ(tag.Save(nullptr), 1);
  EXPECT_EQ(fileSize(path), kFiveGiB + 128);
  const std::int64_t appended = expectMarkersAndTrailer(path, makeTrailer({"Big", "", "", "", "010", 0}));

  CMovieTag reread;
  reread.Load(path.c_str());
  ASSERT_EQ(reread.HasTag(), 1);
  EXPECT_STREQ(reread.GetMovie(), "Big");
  reread.SetComment("rewritten");
  ASSERT_EQ(reread.Save(nullptr), 1);
  EXPECT_EQ(fileSize(path), kFiveGiB + 128);
  const std::int64_t rewritten = expectMarkersAndTrailer(path, makeTrailer({"Big", "", "", "rewritten", "010", 0}));

  VELMORA_WINE_DIFFERS(appended >= kFiveGiB && rewritten >= kFiveGiB,
                       "GetCompressedFileSize gives a sparse file's whole size, not the space it takes");
  // The only data anywhere lies near the markers or in the trailer: the rest is still a hole.
  EXPECT_LT(appended, std::int64_t{1} << 20);
  EXPECT_LT(rewritten, std::int64_t{1} << 20);
}
