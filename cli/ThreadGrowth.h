#pragma once

#include <cstddef>

namespace velmora {

// How many threads work while the work is bound by the processors rather than its storage. More
// threads do not always do more: on fast storage each open and close takes the process's table
// of descriptors, and past a few threads they queue on it. So the count grows by half again
// while each step makes the work faster, and goes back to the fastest count seen once a step
// does not; it never passes the cores. What a step gave is judged from the batches' own times
// (files per second of a batch, times the threads), which a few batches measure.
class ThreadGrowth {
public:
  // `start` threads at first (at least 1), at most `most`.
  ThreadGrowth(unsigned start, unsigned most);

  unsigned threads() const { return m_threads; }
  bool settled() const { return m_settled; }
  // A batch of `files` took `seconds`; `behind`: the one adding the work waited for it meanwhile,
  // so more threads could have done more. True when threads() changed.
  bool finished(std::size_t files, double seconds, bool behind);

private:
  bool decide(double filesPerSecond);

  unsigned m_threads;
  unsigned m_most;
  unsigned m_best;
  double m_bestFilesPerSecond = 0;
  bool m_settled;
  bool m_behind = false;
  std::size_t m_batches = 0, m_files = 0;
  double m_seconds = 0;  // in the batches of this step
};

}  // namespace velmora
