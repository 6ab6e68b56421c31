// What a reading of a file's end tells: a file that cannot be read is never "no tag".
#include "TagReading.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace velmora::test;
using velmora::TagReading;
using Status = TagReading::Status;

// An empty file reads successfully as Untagged; only a failed reading leaves isKnown false.
TEST(TagReading, TellsUnreadableFromUntaggedFromTagged) {
  TempFolder dir;
  const std::string whole = movieData(300) + makeTrailer({"M", "", "", "", "001", 1});
  const struct {
    const char* name;
    std::string bytes;
    Status status;
    bool tooShort;
  } cases[] = {
      {"empty.avi", "", Status::Untagged, false},
      {"plain.avi", movieData(500), Status::Untagged, false},
      {"magic.avi", "KELMTAG", Status::Tagged, true},
      {"tagged.avi", whole, Status::Tagged, false},
  };
  // Seven bytes of magic alone count as Tagged although a trailer takes 128, so isTooShort is what
  // tells magic.avi from tagged.avi with its 300 + 128 bytes.
  for (const auto& c : cases) {
    writeFile(dir.path(c.name), c.bytes);
    const TagReading reading = TagReading::ofPath(dir.path(c.name).c_str());
    EXPECT_EQ(reading.status(), c.status) << c.name;
    EXPECT_TRUE(reading.isKnown()) << c.name;
    EXPECT_EQ(reading.isTooShort(), c.tooShort) << c.name;
  }
  const TagReading missing = TagReading::ofPath(dir.path("missing.avi").c_str());
  EXPECT_EQ(missing.status(), Status::CannotRead);
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_FALSE(missing.isKnown());
  // The folder exists, so this is a different failure from the missing file above; it must still
  // come out as CannotRead and not as a file without a tag.
  makeFolder(dir.path("folder.avi"));
  EXPECT_EQ(TagReading::ofPath(dir.path("folder.avi").c_str()).status(), Status::CannotRead);
}
