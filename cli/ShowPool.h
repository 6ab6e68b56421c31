#pragma once

#include "ShowBatch.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {

// Reads batches of files on several threads while the walk goes on, and hands each finished batch
// back on the adding thread in the order the batches were added, so the output is that of one
// thread. The lock is taken a few times per batch, never per file.
class ShowPool {
public:
  using Work = std::function<void(ShowBatch&)>;
  using Done = std::function<void(const ShowBatch&)>;

  ShowPool(unsigned threads, Work work, Done done);
  ~ShowPool();
  ShowPool(const ShowPool&) = delete;
  ShowPool& operator=(const ShowPool&) = delete;

  // The batch being filled; only the adding thread touches it until submit().
  ShowBatch& filling() { return m_slots[m_added % m_slots.size()].batch; }
  // Hands the filled batch to the threads, and back any finished ones; waits when all are out.
  void submit();
  // Hands back every batch still out, the one being filled too.
  void drain();
  // Drains and stops the threads.
  void finish();

private:
  struct Slot {
    ShowBatch batch;
    bool finished = false;
  };

  void serve();
  // Hands back the finished batches at the head; waits until at least `until` are back.
  void handBack(std::unique_lock<std::mutex>& lock, std::size_t until);

  Work m_work;
  Done m_done;
  std::vector<Slot> m_slots;  // a ring: batch n lives in slot n % size
  std::size_t m_added = 0, m_taken = 0, m_handedBack = 0;
  bool m_closing = false;
  bool m_waitingForHead = false;
  std::mutex m_mutex;
  std::condition_variable m_batchWaiting, m_headFinished;
  std::vector<std::thread> m_threads;
};

}  // namespace velmora
