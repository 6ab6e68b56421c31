// How many threads the pool settles on, against work whose speed at each count is known: the
// fastest count, never one that is slower for the same work, and never past the cores.
#include "ThreadGrowth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using velmora::ThreadGrowth;

namespace {

struct Storage {
  const char* name;
  std::function<double(unsigned)> filesPerSecond;  // of the whole pool at that many threads
  bool behind;                                     // the adding thread waits for the work
  unsigned expected;
};

// Starts at 4 of 15 cores, as a default run does, and feeds each thread's batches of 64 files for
// as long as their speed says until the count settles.
unsigned settledThreads(const Storage& storage) {
  constexpr std::size_t kFiles = 64;
  ThreadGrowth growth(4, 15);
  for (int batch = 0; batch < 100000 && !growth.settled(); ++batch) {
    const unsigned threads = growth.threads();
    growth.finished(kFiles, kFiles * threads / storage.filesPerSecond(threads), storage.behind);
  }
  return growth.threads();
}

}  // namespace

TEST(ThreadGrowthTest, SettlesOnTheFastestCountUpToTheCores) {
  const Storage cases[] = {
      // Opens and closes queue on the descriptor table past six threads.
      {"contended", [](unsigned n) { return n <= 6 ? 1000.0 * n : 6000.0 - 400.0 * (n - 6); }, true, 6},
      {"scales", [](unsigned n) { return 1000.0 * n; }, true, 15},
      // The one adding the work is the limit: more threads only wait.
      {"flat", [](unsigned) { return 4000.0; }, true, 4},
      {"within the noise", [](unsigned n) { return 4000.0 * (1 + 0.01 * (n - 4)); }, true, 4},
      {"never behind", [](unsigned n) { return 1000.0 * n; }, false, 4},
  };
  for (const Storage& storage : cases) EXPECT_EQ(settledThreads(storage), storage.expected) << storage.name;
}

// A count already at the cores has nowhere to grow.
TEST(ThreadGrowthTest, StartsWithinOneAndTheCoresAndGrowsNoFurtherThere) {
  struct Start {
    unsigned start, most, expected;
  };
  for (const Start& s : {Start{8, 2, 2}, Start{0, 1, 1}, Start{4, 0, 1}, Start{3, 3, 3}}) {
    ThreadGrowth growth(s.start, s.most);
    EXPECT_EQ(growth.threads(), s.expected) << s.start << " of " << s.most;
    EXPECT_TRUE(growth.settled()) << s.start << " of " << s.most;
    EXPECT_FALSE(growth.finished(64, 1.0, true));
  }
}
