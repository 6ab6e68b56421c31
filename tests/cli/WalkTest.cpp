// The walk of `show` over folders that fail it: a listing that stops with an error, and trees
// deeper than the descriptors left under `ulimit -n`.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora::test;

#ifndef _WIN32

namespace {

using WalkTest = ToolFixture;

const std::string kTagged = makeTrailer({"M", "", "", "", "", 0});

std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// readdir failing after 3 of 6 entries: the folder is named with the reason and the exit status
// is 1, what was listed is shown, and the folders after it are walked all the same.
TEST_F(WalkTest, AFolderThatCannotBeListedToItsEndIsAnErrorAndTheWalkGoesOn) {
  const std::string flaky = m_dir.folder("top/flaky");
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) file(std::string("top/flaky/") + name + ".avi", kTagged);
  m_dir.folder("top/zz");
  const std::string after = file("top/zz/after.avi", kTagged);
  for (const char* jobs : {"1", "4"}) {
    const ToolRun shown = run({"show", "--json", "--jobs", jobs, m_dir.path("top")}, [&] {
      ::setenv("LD_PRELOAD", FAILING_READDIR_LIBRARY, 1);
      ::setenv("VELMORA_FAILING_FOLDER", flaky.c_str(), 1);
      ::setenv("VELMORA_FAILING_AFTER", "3", 1);
    });
    EXPECT_EQ(shown.status, 1) << jobs;
    EXPECT_EQ(shown.err, "velmora-tag: " + flaky + ": Input/output error\n") << jobs;
    EXPECT_EQ(lines(shown.out), 4u) << jobs << shown.out;
    EXPECT_NE(shown.out.find(after), std::string::npos) << jobs;
  }
}

// Files at every level of trees 10 to 200 deep, before and after the folder inside, at limits that leave only a few descriptors: the
// walk never crashes and never loses a file, whatever the number of reading threads.
TEST_F(WalkTest, NoDescriptorLimitStopsAWalkAtAnyDepth) {
  for (const int depth : {10, 200}) {
    const std::string top = m_dir.folder("deep" + std::to_string(depth));
    std::string folder = top;
    for (int level = 0; level < depth; ++level) {
      folder += "/d" + std::to_string(level);
      makeFolder(folder);
      writeFile(folder + "/a.avi", kTagged);
      writeFile(folder + "/z.avi", kTagged);  // visited after the folder in it: the walk comes back for it
    }
    for (const char* limit : {"10", "12", "16", "32"}) {
      for (const char* jobs : {"", "1", "8"}) {
        const std::string shell = std::string("ulimit -n ") + limit + "; exec \"$0\" \"$@\"";
        std::vector<std::string> command{"/bin/bash", "-c", shell, VELMORA_TAG_BINARY, "show", "--json", top};
        if (*jobs) command.insert(command.end() - 1, {"--jobs", jobs});
        const ToolRun shown = runCommand(command);
        const std::string what = "depth " + std::to_string(depth) + ", ulimit -n " + limit + ", jobs " + jobs;
        EXPECT_EQ(shown.status, 0) << what << ": " << shown.err;
        EXPECT_EQ(shown.err, "") << what;
        EXPECT_EQ(lines(shown.out), static_cast<std::size_t>(2 * depth)) << what;
      }
    }
  }
}

#endif
