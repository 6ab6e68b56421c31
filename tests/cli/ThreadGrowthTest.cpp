// How many threads the pool settles on, against work whose speed at each count is known: the
// fastest count, never one that is slower for the same work, never past the cores while the work
// waits on the processors, and past them only as far as the waits on the storage call for and
// each step pays.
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
  unsigned forStorage;                             // what the waits call for; 0: none
  unsigned expected;
};

// Starts at `start` of `cores` cores, up to 1,024 threads (after one thread's `oneThread` files
// per second if known), and feeds each thread's batches of 64 files for as long as their speed
// says until the count settles.
unsigned settledThreads(const Storage& storage, unsigned start = 4, unsigned cores = 15, double oneThread = 0) {
  constexpr std::size_t kFiles = 64;
  ThreadGrowth growth(start, cores, 1024, oneThread);
  for (int batch = 0; batch < 100000 && !growth.settled(); ++batch) {
    const unsigned threads = growth.threads();
    growth.finished(kFiles, kFiles * threads / storage.filesPerSecond(threads), storage.behind, storage.forStorage);
  }
  return growth.threads();
}

}  // namespace

TEST(ThreadGrowthTest, SettlesOnTheFastestCountUpToTheCores) {
  const Storage cases[] = {
      // Opens and closes queue on the descriptor table past six threads.
      {"contended", [](unsigned n) { return n <= 6 ? 1000.0 * n : 6000.0 - 400.0 * (n - 6); }, true, 0, 6},
      {"scales", [](unsigned n) { return 1000.0 * n; }, true, 0, 15},
      // The one adding the work is the limit: more threads only wait.
      {"flat", [](unsigned) { return 4000.0; }, true, 0, 4},
      {"within the noise", [](unsigned n) { return 4000.0 * (1 + 0.01 * (n - 4)); }, true, 0, 4},
      {"never behind", [](unsigned n) { return 1000.0 * n; }, false, 0, 4},
  };
  for (const Storage& storage : cases) EXPECT_EQ(settledThreads(storage), storage.expected) << storage.name;
}

// Waits on the storage let the count pass the cores, but only while each step is faster: a run
// slowed by its processors (traced, or on a loaded machine) looks as if it waited on its storage,
// and more threads do nothing for it.
TEST(ThreadGrowthTest, GrowsPastTheCoresForStorageOnlyWhileThatPays) {
  const Storage cases[] = {
      {"a share that takes every thread", [](unsigned n) { return 100.0 * n; }, true, 1024, 1024},
      {"a share that slows past 100 at once",
       [](unsigned n) { return n <= 100 ? 100.0 * n : 10000.0 - 5.0 * (n - 100); }, true, 1024, 256},
      {"as many as the waits call for, no more", [](unsigned n) { return 100.0 * n; }, true, 100, 100},
      {"traced: every call waits on the tracer", [](unsigned) { return 4000.0; }, true, 1024, 4},
      {"loaded: more threads only queue", [](unsigned n) { return 4000.0 / (1 + 0.01 * n); }, true, 1024, 4},
  };
  for (const Storage& storage : cases) EXPECT_EQ(settledThreads(storage), storage.expected) << storage.name;
}

// While the files wait on their storage the pool starts many threads at once, on trial against
// one thread's speed: a traced run goes back to one thread.
TEST(ThreadGrowthTest, AStartForStorageStaysOnlyIfFasterThanOneThread) {
  const Storage cases[] = {
      {"a share", [](unsigned n) { return 100.0 * n; }, true, 1024, 1024},
      {"traced", [](unsigned) { return 100.0; }, true, 1024, 1},
      {"traced, a little faster for more threads", [](unsigned n) { return 100.0 * (1 + 0.0001 * n); }, true, 1024, 1},
  };
  for (const Storage& storage : cases)
    EXPECT_EQ(settledThreads(storage, 64, 15, 100.0), storage.expected) << storage.name;
}

// One core has nowhere to grow on the processors, but its threads may wait on a share.
TEST(ThreadGrowthTest, OneCoreGrowsOnlyForStorage) {
  const auto scales = [](unsigned n) { return 100.0 * n; };
  EXPECT_EQ(settledThreads({"processors", scales, true, 0, 1}, 1, 1), 1u);
  EXPECT_EQ(settledThreads({"storage", scales, true, 64, 64}, 1, 1), 64u);
}

// A count already at its most has nowhere to grow.
TEST(ThreadGrowthTest, StartsWithinOneAndTheMostAndGrowsNoFurtherThere) {
  struct Start {
    unsigned start, most, expected;
  };
  for (const Start& s : {Start{8, 2, 2}, Start{0, 1, 1}, Start{4, 0, 1}, Start{3, 3, 3}}) {
    ThreadGrowth growth(s.start, s.most, s.most);
    EXPECT_EQ(growth.threads(), s.expected) << s.start << " of " << s.most;
    EXPECT_TRUE(growth.settled()) << s.start << " of " << s.most;
    EXPECT_FALSE(growth.finished(64, 1.0, true, 1024));
  }
}
