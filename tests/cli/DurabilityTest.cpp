// What the writers report done is on the storage: a file system that forgets every change not
// flushed to it, unplugged after the run or at any instant of it, still holds each change that
// was reported, and never less than the old tag or the new one.
#include "ToolFixture.h"
#include "UnpluggableMount.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace velmora::test;

namespace {

class DurabilityTest : public ToolFixture {
protected:
  void SetUp() override {
    m_mount = std::make_unique<UnpluggableMount>(m_dir.folder("disk"));
    if (!m_mount->problem().empty()) GTEST_SKIP() << m_mount->problem();
  }
  void TearDown() override { m_mount.reset(); }

  std::unique_ptr<UnpluggableMount> m_mount;
};

const std::string kData = movieData(300);
const std::string kOld = makeTrailer({"Old", "", "", "", "", 0});
const std::string kNew = makeTrailer({"New", "", "", "", "", 0});
const std::string kAdded = makeTrailer({"New", "", "", "", "000", 0});  // a new tag's genre is 000

}  // namespace

TEST_F(DurabilityTest, EveryChangeReportedDoneSurvivesAnUnplugAndWithNoSyncItNeedNot) {
  const std::string set = m_mount->durableFile("set.avi", kData);
  const std::string removed = m_mount->durableFile("removed.avi", kData + kOld);
  const std::string imported = m_mount->durableFile("imported.avi", kData + kOld);
  const std::string unsynced = m_mount->durableFile("unsynced.avi", kData);
  EXPECT_EQ(run({"set", "-m", "New", set}).status, 0);
  EXPECT_EQ(run({"remove", removed}).status, 0);
  EXPECT_EQ(run({"import", file("r.jsonl", "{\"path\":\"" + inJson(imported) + "\",\"movie\":\"New\"}\n")}).status, 0);
  EXPECT_EQ(run({"set", "--no-sync", "-m", "New", unsynced}).status, 0);
  EXPECT_EQ(readFile(unsynced), kData + kAdded);
  m_mount->unplug();
  EXPECT_EQ(readFile(set), kData + kAdded);
  EXPECT_EQ(readFile(removed), kData);
  EXPECT_EQ(readFile(imported), kData + kNew);
  EXPECT_EQ(readFile(unsynced), kData) << "the file system kept a change that was never flushed";
}

// The tag crosses a page boundary, so the write is guarded by a note: the cut may come between
// any two of its calls.
TEST_F(DurabilityTest, APowerCutAtAnyInstantLeavesTheOldTagOrTheNewAndExitZeroMeansTheNew) {
  const std::string data = movieData(4096 - 70);
  bool cutAfterTheRun = false;
  for (int changes = 1; !cutAfterTheRun && changes < 40; ++changes) {
    const std::string path = m_mount->durableFile("cut.avi", data + kOld);
    m_mount->cutAfter(changes);
    const ToolRun set = run({"set", "-m", "New", path});
    m_mount->replug();
    if (set.status == 0) {
      m_mount->unplug();
      cutAfterTheRun = true;
    }
    const std::string after = readFile(path);
    EXPECT_TRUE(after == data + kOld || after == data + kNew) << "cut after " << changes;
    EXPECT_TRUE(set.status != 0 || after == data + kNew) << "cut after " << changes << ": done, then lost";
    const ToolRun next = run({"set", "-y", "2001", path});
    EXPECT_EQ(next.status, 0) << "cut after " << changes << ": " << next.err;
    ASSERT_TRUE(after.size() == data.size() + 128);
    EXPECT_EQ(readFile(path).substr(data.size() + 60, 4), "2001") << "cut after " << changes;
  }
  EXPECT_TRUE(cutAfterTheRun) << "no cut came after the run's last change";
}

// The storage goes away at the write, which then moved nothing, or at its flush, when putting
// back what was there fails too: the user hears that as well, as the file may then hold part of
// the change until the storage is back.
TEST_F(DurabilityTest, AFailedWriteSaysWhetherItCouldBePutBack) {
  const struct {
    int changes;
    std::string told;
  } cases[] = {
      {1, ""},
      {2, "; and it could not be put back as it was (Input/output error)"},
  };
  for (const auto& c : cases) {
    const std::string path = m_mount->durableFile("gone.avi", kData + kOld);
    m_mount->cutAfter(c.changes);
    const ToolRun set = run({"set", "-m", "New", path});
    m_mount->replug();
    EXPECT_EQ(set.status, 1) << c.changes;
    EXPECT_EQ(set.err, "velmora-tag: " + path + ": cannot write the tag: Input/output error" + c.told + "\n");
    EXPECT_EQ(readFile(path), kData + kOld) << c.changes;
  }
}
