#include "ShowPool.h"

#include <utility>

namespace velmora {

namespace {
// Jobs ahead of the output per thread: enough to hide a slow file, few enough that the folders
// they keep open stay far below the descriptor limit.
constexpr std::size_t kSlotsPerThread = 32;
}  // namespace

ShowPool::ShowPool(unsigned threads, Work work, Done done)
    : m_work(std::move(work)), m_done(std::move(done)), m_slots(threads * kSlotsPerThread) {
  for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { serve(); });
}

ShowPool::~ShowPool() { finish(); }

void ShowPool::add(ShowJob job) {
  std::unique_lock lock(m_mutex);
  handBack(lock, m_added + 1 > m_slots.size() ? m_added + 1 - m_slots.size() : 0);
  Slot& slot = m_slots[m_added % m_slots.size()];
  slot.job = std::move(job);
  slot.state = State::Waiting;
  ++m_added;
  m_jobWaiting.notify_one();
}

void ShowPool::finish() {
  if (m_threads.empty()) return;
  {
    std::unique_lock lock(m_mutex);
    handBack(lock, m_added);
    m_closing = true;
  }
  m_jobWaiting.notify_all();
  for (std::thread& thread : m_threads) thread.join();
  m_threads.clear();
}

// Hands back in order until `until` jobs are back, waiting for the threads when needed.
void ShowPool::handBack(std::unique_lock<std::mutex>& lock, std::size_t until) {
  for (;;) {
    Slot& head = m_slots[m_handedBack % m_slots.size()];
    if (m_handedBack == m_added || (head.state != State::Finished && m_handedBack >= until)) return;
    if (head.state != State::Finished) {
      m_jobFinished.wait(lock);
      continue;
    }
    ShowJob job = std::move(head.job);
    head.state = State::Free;
    ++m_handedBack;
    lock.unlock();
    m_done(job);
    lock.lock();
  }
}

void ShowPool::serve() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_jobWaiting.wait(lock, [this] { return m_closing || m_taken < m_added; });
    if (m_taken == m_added) return;
    Slot& slot = m_slots[m_taken++ % m_slots.size()];
    slot.state = State::Taken;
    lock.unlock();
    m_work(slot.job);
    lock.lock();
    slot.state = State::Finished;
    m_jobFinished.notify_one();
  }
}

}  // namespace velmora
