#include "ThreadGrowth.h"

#include <algorithm>

namespace velmora {

namespace {

// A step is judged on at least this many batches, and this long per thread, so that one batch
// that met a busy moment cannot decide it.
constexpr std::size_t kStepBatches = 8;
constexpr double kStepSeconds = 0.003;
// What another step must gain to be kept: less is within the noise, and costs a thread.
constexpr double kWorthGrowing = 1.05;

}  // namespace

ThreadGrowth::ThreadGrowth(unsigned start, unsigned most)
    : m_threads(std::clamp(start, 1u, std::max(1u, most))), m_most(std::max(1u, most)), m_best(m_threads),
      m_settled(m_threads == m_most) {}

bool ThreadGrowth::finished(std::size_t files, double seconds, bool behind) {
  if (m_settled) return false;
  m_files += files;
  m_seconds += seconds;
  m_behind = m_behind || behind;
  if (++m_batches < kStepBatches || m_seconds < kStepSeconds * m_threads || m_seconds <= 0) return false;
  const double filesPerSecond = static_cast<double>(m_files) / m_seconds * m_threads;
  const bool behindMeanwhile = m_behind;
  m_batches = m_files = 0;
  m_seconds = 0;
  m_behind = false;
  // Threads that had no work to wait for say nothing about more of them.
  return behindMeanwhile && decide(filesPerSecond);
}

bool ThreadGrowth::decide(double filesPerSecond) {
  if (filesPerSecond > m_bestFilesPerSecond * kWorthGrowing) {
    m_bestFilesPerSecond = filesPerSecond;
    m_best = m_threads;
    m_threads = std::min(m_most, m_threads + std::max(1u, m_threads / 2));
    m_settled = m_threads == m_best;
    return !m_settled;
  }
  m_settled = true;
  const bool changed = m_threads != m_best;
  m_threads = m_best;
  return changed;
}

}  // namespace velmora
