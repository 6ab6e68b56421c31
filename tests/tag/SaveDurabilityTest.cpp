// The editor's Save reports a tag saved only once it is on the storage: a file system that loses
// every change not flushed to it still holds the tag after it is unplugged.
#include "MovieTag.h"
#include "TestFiles.h"
#include "UnpluggableMount.h"

#include <gtest/gtest.h>

using namespace velmora::test;

TEST(SaveDurability, ASavedTagSurvivesAnUnplug) {
  TempFolder dir;
  const UnpluggableMount mount(dir.folder("disk"));
  if (!mount.problem().empty()) GTEST_SKIP() << mount.problem();
  const std::string path = mount.durableFile("a.avi", movieData(300));
  CMovieTag tag;
  ASSERT_EQ(tag.Load(path.c_str()), 1);
  tag.SetMovie("Saved");
  ASSERT_EQ(tag.Save(nullptr), 1);
  mount.unplug();
  EXPECT_EQ(readFile(path), movieData(300) + makeTrailer({"Saved", "", "", "", "", 0}));
}
