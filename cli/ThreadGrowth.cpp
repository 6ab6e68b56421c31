#include "ThreadGrowth.h"

#include <algorithm>

namespace velmora {

namespace {

// A step is judged on at least this many batches and one per thread, and this long per thread,
// so that one batch that met a busy moment cannot decide it.
constexpr std::size_t kStepBatches = 8;
constexpr double kStepSeconds = 0.003;
// What another step must gain to be kept: less is within the noise, and costs threads.
constexpr double kWorthGrowing = 1.05;
// A step while the work waits on its storage: from 64 threads, 1,024 is two steps away. Each
// step costs a wait of a file or so, which on a share answering after 10 ms is long; a coarser
// one would pass the fastest count by more.
constexpr unsigned kStorageStep = 4;

}  // namespace

ThreadGrowth::ThreadGrowth(unsigned start, unsigned cores, unsigned most, double oneThread)
    : m_threads(std::clamp(start, 1u, std::max(1u, most))), m_cores(std::clamp(cores, 1u, std::max(1u, most))),
      m_most(std::max(1u, most)), m_best(oneThread > 0 ? 1 : m_threads), m_bestFilesPerSecond(oneThread),
      m_settled(m_threads == m_most) {}

bool ThreadGrowth::finished(std::size_t files, double seconds, bool behind, unsigned forStorage) {
  if (m_settled) return false;
  m_files += files;
  m_seconds += seconds;
  m_behind = m_behind || behind;
  m_forStorage = std::max(m_forStorage, forStorage);
  ++m_batches;
  if (m_batches < std::max<std::size_t>(kStepBatches, m_threads) || m_seconds < kStepSeconds * m_threads ||
      m_seconds <= 0)
    return false;
  const double filesPerSecond = static_cast<double>(m_files) / m_seconds * m_threads;
  const bool behindMeanwhile = m_behind;
  const unsigned storageMeanwhile = m_forStorage;
  m_batches = m_files = 0;
  m_seconds = 0;
  m_behind = false;
  m_forStorage = 0;
  // Threads that had no work to wait for say nothing about more of them.
  return behindMeanwhile && decide(filesPerSecond, storageMeanwhile);
}

bool ThreadGrowth::decide(double filesPerSecond, unsigned forStorage) {
  if (filesPerSecond > m_bestFilesPerSecond * kWorthGrowing) {
    m_bestFilesPerSecond = filesPerSecond;
    m_best = m_threads;
    m_threads = nextStep(forStorage);
    m_lookedAgain = false;
    return m_threads != m_best;
  }
  // The first batches after a step meet the threads it starts: a step is given up only on a
  // second look.
  if (!m_lookedAgain && m_threads != m_best) {
    m_lookedAgain = true;
    return false;
  }
  m_settled = true;
  const bool changed = m_threads != m_best;
  m_threads = m_best;
  return changed;
}

// At the ceiling the count stays, and the next judgement settles it unless the ceiling rose: the
// waits grow with the threads while the cores keep up, and so does what they call for.
unsigned ThreadGrowth::nextStep(unsigned forStorage) const {
  if (forStorage > m_threads) return std::min({m_most, forStorage, m_threads * kStorageStep});
  return std::max(m_threads, std::min(m_cores, m_threads + std::max(1u, m_threads / 2)));
}

}  // namespace velmora
