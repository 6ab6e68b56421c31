#pragma once

#include <cstddef>

namespace velmora {

// How many threads work. More threads do not always do more: on fast storage each open and close
// takes the process's table of descriptors, and past a few threads they queue on it; a traced
// run or a loaded machine makes every call look slow without more threads making it faster. So
// the count only grows while each step makes the work faster, and goes back to the fastest count
// seen once a step does not. While the work waits on the processors a step adds half again, up
// to the cores; while it waits on its storage a step multiplies the count, up to what the waits
// call for, so that a share answering after milliseconds gets its hundreds of threads in a few
// steps, and no more than the cores can serve.
// What a step gave is judged from the batches' own times (files per second of a batch, times the
// threads), over at least one batch per thread.
class ThreadGrowth {
public:
  // `start` threads at first (at least 1), up to `cores` on the processors and `most` for storage.
  // `oneThread`: the files per second one thread did before, if known; the start is a step from
  // it, which goes back to one thread unless it pays.
  ThreadGrowth(unsigned start, unsigned cores, unsigned most, double oneThread = 0);

  unsigned threads() const { return m_threads; }
  bool settled() const { return m_settled; }
  // A batch of `files` took `seconds`; `behind`: the one adding the work waited for it meanwhile,
  // so more threads could have done more; `forStorage`: the threads the waits on the storage call
  // for, 0 while the work waits on the processors. True when threads() changed.
  bool finished(std::size_t files, double seconds, bool behind, unsigned forStorage);

private:
  bool decide(double filesPerSecond, unsigned forStorage);
  unsigned nextStep(unsigned forStorage) const;

  unsigned m_threads;
  unsigned m_cores;
  unsigned m_most;
  unsigned m_best;
  double m_bestFilesPerSecond;
  bool m_settled;
  bool m_behind = false;
  bool m_lookedAgain = false;  // this step was judged once and did not pay
  unsigned m_forStorage = 0;  // the most the waits called for in this step
  std::size_t m_batches = 0, m_files = 0;
  double m_seconds = 0;  // in the batches of this step
};

}  // namespace velmora
