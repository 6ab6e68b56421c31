#include "ShowPool.h"

#include <utility>

namespace velmora {

namespace {
// Batches per thread: enough to hide a slow file, few enough that the folders they keep open
// stay far below the descriptor limit.
constexpr std::size_t kBatchesPerThread = 4;
}  // namespace

ShowPool::ShowPool(unsigned threads, Work work, Done done)
    : m_work(std::move(work)), m_done(std::move(done)), m_slots(threads * kBatchesPerThread) {
  for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { serve(); });
}

ShowPool::~ShowPool() { finish(); }

void ShowPool::submit() {
  std::unique_lock lock(m_mutex);
  ++m_added;
  m_batchWaiting.notify_one();
  // The next batch to fill must be back first.
  handBack(lock, m_added + 1 > m_slots.size() ? m_added + 1 - m_slots.size() : 0);
}

void ShowPool::drain() {
  if (!filling().isEmpty()) submit();
  std::unique_lock lock(m_mutex);
  handBack(lock, m_added);
}

void ShowPool::finish() {
  if (m_threads.empty()) return;
  drain();
  {
    std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_batchWaiting.notify_all();
  for (std::thread& thread : m_threads) thread.join();
  m_threads.clear();
}

void ShowPool::handBack(std::unique_lock<std::mutex>& lock, std::size_t until) {
  while (m_handedBack < m_added) {
    Slot& head = m_slots[m_handedBack % m_slots.size()];
    if (!head.finished) {
      if (m_handedBack >= until) return;
      m_waitingForHead = true;
      m_headFinished.wait(lock);
      m_waitingForHead = false;
      continue;
    }
    // Finished and not yet free: no thread touches it.
    lock.unlock();
    m_done(head.batch);
    head.batch.clear();
    lock.lock();
    head.finished = false;
    ++m_handedBack;
  }
}

void ShowPool::serve() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_batchWaiting.wait(lock, [this] { return m_closing || m_taken < m_added; });
    if (m_taken == m_added) return;
    const std::size_t number = m_taken++;
    Slot& slot = m_slots[number % m_slots.size()];
    lock.unlock();
    m_work(slot.batch);
    lock.lock();
    slot.finished = true;
    if (m_waitingForHead && number == m_handedBack) m_headFinished.notify_one();
  }
}

}  // namespace velmora
