#pragma once

#include "ThreadClock.h"
#include "ThreadGrowth.h"
#include "UsableCores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora {

// Works through batches on several threads while the caller goes on adding, and hands each
// finished batch back on the adding thread in the order the batches were added, so what comes
// out is what one thread would give. The lock is taken a few times per batch, never per file.
// It starts with a few threads; while the adding thread waits for the work, ThreadGrowth adds
// them as long as each step makes the work faster: up to the cores, and while the work waits on
// its storage (a network share) rather than on the processors, beyond, up to its maximum.
// Threads that are past the count park until it grows again.
// Batches start small, so every thread has work at once, and grow while the work is quick.
// The first files, one a batch, the adding thread works itself: a run that short (one named
// file) would spend more on starting threads than it saves, and what they waited on tells how
// many threads to start. On one core it works them all, unless they wait on their storage.
// A system that refuses a thread (a process limit, no room for another stack) leaves the pool
// with the threads it has; with none, the caller works alone.
template <class Batch>
class BatchPool {
public:
  using Work = std::function<void(Batch&)>;
  using Done = std::function<void(Batch&)>;

  // `asked` threads (0: chosen as the run goes), at most `maxThreads`; `mostFiles`: the longest
  // batch.
  BatchPool(unsigned asked, unsigned maxThreads, std::size_t mostFiles, Work work, Done done)
      : m_work(std::move(work)), m_done(std::move(done)), m_asked(asked), m_maxThreads(std::max(1u, maxThreads)),
        m_mostFiles(std::max(mostFiles, kFewestFiles)), m_slots(1) {
    m_threads.reserve(m_maxThreads);  // so that only the system can refuse a thread
  }
  ~BatchPool() { finish(); }

  // The pool for the threads asked (0: chosen as the run goes), within `fitting` (what the free
  // descriptors allow); none when one thread is all there may be.
  static std::unique_ptr<BatchPool> chosen(unsigned asked, std::size_t fitting, std::size_t mostFiles, Work work,
                                           Done done) {
    const auto most = static_cast<unsigned>(std::min<std::size_t>(asked ? asked : kMostThreads, fitting));
    if (most < 2) return nullptr;
    return std::make_unique<BatchPool>(asked ? most : 0, most, mostFiles, std::move(work), std::move(done));
  }
  BatchPool(const BatchPool&) = delete;
  BatchPool& operator=(const BatchPool&) = delete;

  // The batch being filled; only the adding thread touches it until submit().
  Batch& filling() { return m_slots[m_added % m_slots.size()].batch; }
  // How many files a batch should hold now.
  std::size_t batchFiles() const { return m_batchFiles; }
  // Whether submit() works the batch being filled on the adding thread, so that it is done and
  // handed back before submit() returns.
  bool worksAlone() { return m_alone && !timeForThreads(); }
  // Hands the filled batch to the threads, and back any finished ones; waits when all are out.
  void submit() {
    if (m_alone && workAlone()) return;
    std::unique_lock lock(m_mutex);
    ++m_added;
    m_batchWaiting.notify_one();
    // The next batch to fill must be back first.
    const std::size_t ahead = std::size_t{m_working} * kBatchesPerThread;
    m_countWaits = true;
    handBack(lock, m_added + 1 > ahead ? m_added + 1 - ahead : 0);
    m_countWaits = false;
    checkNextSlotIsFree();
  }
  // Hands back every batch still out, the one being filled too.
  void drain() {
    if (!filling().isEmpty()) submit();
    std::unique_lock lock(m_mutex);
    handBack(lock, m_added);
  }
  // Drains and stops the threads. Once closing, no thread starts another.
  void finish() {
    drain();
    {
      std::lock_guard lock(m_mutex);  // a thread may be starting another
      if (m_threads.empty()) return;
      m_closing = true;
    }
    m_batchWaiting.notify_all();
    m_unparked.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    m_threads.clear();
  }
private:
  using Clock = std::chrono::steady_clock;
  // Threads enough for a share that answers each call after a few milliseconds; in a 32-bit
  // address space fewer, whose stacks leave room for the rest.
  static constexpr unsigned kMostThreads = sizeof(void*) > 4 ? 1024 : 256;
  // Threads to start with: past a few, fast local storage already queues on the descriptors.
  static constexpr unsigned kFirstThreads = 4;
  // Threads to start with while the files wait on their storage, which leaves the cores free: on
  // trial against the adding thread's own speed alone, as a traced run waits as much.
  static constexpr unsigned kFirstStorageThreads = 64;
  // Batches per thread: enough to hide a slow file, few enough that what they hold (open
  // folders, memory) stays small.
  static constexpr std::size_t kBatchesPerThread = 4;
  // Below this much time in batches the measure says too little to act on.
  static constexpr double kMeasuredEnough = 0.003;
  static constexpr std::size_t kFewestFiles = 4;
  // The adding thread works alone through this many files, one a batch, or this long, whichever
  // comes first: on slow storage one file already tells.
  static constexpr std::size_t kAloneFiles = 16;
  static constexpr double kAloneSeconds = 0.001;
  // Files a batch holds while each waits on the storage: one, whose waits already make the lock's
  // cost nothing, so that each step of threads is judged after one file each.
  static constexpr std::size_t kWaitingFiles = 1;
  // Reads that wait this many times longer than they compute are waiting on their storage, not
  // on a busy machine's processors.
  static constexpr double kWaitingOnStorage = 3;

  struct Slot {
    Batch batch;
    bool finished = false;
  };

  // Works the batch being filled on the adding thread while the run is too short to pay for
  // threads, on one core while its files do not wait on their storage, and for good once the
  // system gives none; false once the threads have started.
  bool workAlone() {
    if (timeForThreads()) {
      // The ring for every thread there may be, only now: a short run would pay to clear it.
      m_slots.resize(std::size_t{m_maxThreads} * kBatchesPerThread);
      startThreads();
      m_alone = m_threads.empty();
      if (!m_alone) {
        m_batchFiles = threadsForStorage() ? kWaitingFiles : kFewestFiles;
        return false;
      }
    }
    const Clock::time_point start = Clock::now();
    const double processor = ThreadClock::processorSeconds();
    Batch& batch = filling();
    m_work(batch);
    m_spent += ThreadClock::processorSeconds() - processor;
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    m_waited += waited;
    m_aloneFiles += std::max<std::size_t>(1, batch.size());
    m_done(batch);
    batch.clear();
    m_aloneSeconds += waited;
    // Past the first files, alone for good or a while: batches that grow make the clocks' cost nothing.
    if (m_cores) m_batchFiles = std::min(m_mostFiles, m_batchFiles * 2);
    return true;
  }

  // The cores are learnt only once the run is long enough for threads, as a short run never needs
  // them. A thread beside the adding one only takes turns with it on one core, unless the files
  // wait on their storage.
  bool timeForThreads() {
    if (m_aloneFiles < kAloneFiles && m_aloneSeconds < kAloneSeconds) return false;
    if (!m_cores) m_cores = std::min(m_asked ? m_asked : UsableCores::count(), m_maxThreads);
    return m_asked || m_cores > 1 || threadsForStorage();
  }

  // What the work alone waited on already says whether it waits on its storage.
  void startThreads() {
    if (m_outOfThreads) return;
    if (m_asked) m_growth = ThreadGrowth(m_cores, m_cores, m_cores);
    else if (const unsigned forStorage = threadsForStorage())
      m_growth = ThreadGrowth(std::min(forStorage, kFirstStorageThreads), m_cores, m_maxThreads,
                              static_cast<double>(m_aloneFiles) / m_aloneSeconds);
    else
      m_growth = ThreadGrowth(std::min(kFirstThreads, (m_cores + 1) / 2), m_cores, m_maxThreads);
    std::lock_guard lock(m_mutex);
    work(m_growth.threads());
  }

  // Starts threads up to `wanted`, or wakes parked ones; fewer park once their batch is done.
  void work(unsigned wanted) {
    while (m_threads.size() < wanted && startThread()) {
    }
    const unsigned had = m_working;
    m_working = std::min(wanted, static_cast<unsigned>(m_threads.size()));
    if (m_working > had) m_unparked.notify_all();
  }

  // At most `ahead` batches stay out, and `ahead` never passes the ring's size, so the slot of the
  // next batch to fill is one no thread holds. Only the adding thread changes these counts.
  void checkNextSlotIsFree() const {
    if (m_added - m_handedBack >= m_slots.size())
      throw std::logic_error("BatchPool: the next batch would fill a slot that is still out");
  }

  // Hands back the finished batches at the head; waits until at least `until` are back.
  void handBack(std::unique_lock<std::mutex>& lock, std::size_t until) {
    while (m_handedBack < m_added) {
      Slot& head = m_slots[m_handedBack % m_slots.size()];
      if (!head.finished) {
        if (m_handedBack >= until) return;
        m_waitingForHead = true;
        m_behind = m_behind || m_countWaits;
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

  void serve(unsigned index) {
    std::unique_lock lock(m_mutex);
    for (;;) {
      // Parked threads wait apart, so that a batch's signal always wakes one that takes it.
      m_unparked.wait(lock, [&] { return m_closing || index < m_working; });
      m_batchWaiting.wait(lock, [this] { return m_closing || m_taken < m_added; });
      if (m_taken == m_added) return;
      const std::size_t number = m_taken++;
      Slot& slot = m_slots[number % m_slots.size()];
      lock.unlock();
      const Clock::time_point start = Clock::now();
      const double processor = ThreadClock::processorSeconds();
      m_work(slot.batch);
      const double spent = ThreadClock::processorSeconds() - processor;
      const double waited = std::chrono::duration<double>(Clock::now() - start).count();
      lock.lock();
      slot.finished = true;
      measure(waited, spent, slot.batch.size());
      if (m_waitingForHead && number == m_handedBack) m_headFinished.notify_one();
    }
  }

  // As many threads as ThreadGrowth finds fastest, up to what the waits on the storage call for.
  void measure(double waited, double spent, std::size_t files) {
    m_waited += waited;
    m_spent += spent;
    const unsigned forStorage = threadsForStorage();
    m_batchFiles = std::min(m_mostFiles, forStorage ? kWaitingFiles : m_batchFiles * 2);
    if (m_growth.finished(files, waited, m_behind, forStorage) && !m_closing) work(m_growth.threads());
    m_behind = false;
  }

  // Enough threads that the cores stay busy: while each thread spends a fraction of its time
  // computing and waits the rest, the cores divided by that fraction. A traced run or a loaded
  // machine waits as much, so this is only the ceiling ThreadGrowth may reach if each step pays.
  // None while the work waits on the processors, or too little was measured to tell.
  unsigned threadsForStorage() const {
    const double waitsPerCompute = m_spent > 0 ? m_waited / m_spent : m_maxThreads;
    if (m_waited < kMeasuredEnough || waitsPerCompute < kWaitingOnStorage) return 0;
    return static_cast<unsigned>(std::min<double>(m_maxThreads, m_cores * waitsPerCompute));
  }

  // Once the system refused a thread, asking again per batch would only cost a failing call.
  bool startThread() {
    if (m_outOfThreads) return false;
    try {
      m_threads.emplace_back([this, index = static_cast<unsigned>(m_threads.size())] { serve(index); });
      return true;
    } catch (const std::system_error&) {
      m_outOfThreads = true;
      return false;
    }
  }

  Work m_work;
  Done m_done;
  unsigned m_asked;
  unsigned m_cores = 0;  // as many threads as keep them busy; 0 until learnt
  ThreadGrowth m_growth{1, 1, 1};
  unsigned m_working = 0;  // the threads that take batches; the others park
  unsigned m_maxThreads;
  std::size_t m_mostFiles;
  bool m_alone = true;  // only the adding thread reads it: the threads have not started
  std::size_t m_aloneFiles = 0;
  double m_aloneSeconds = 0;
  std::atomic<std::size_t> m_batchFiles{1};  // one while alone
  std::vector<Slot> m_slots;  // a ring: batch n lives in slot n % size; one while alone
  std::size_t m_added = 0, m_taken = 0, m_handedBack = 0;
  bool m_closing = false;
  bool m_waitingForHead = false;
  bool m_countWaits = false;  // in submit, where a wait means the threads are behind
  bool m_behind = false;
  bool m_outOfThreads = false;
  double m_waited = 0, m_spent = 0;  // over every batch so far, in seconds
  std::mutex m_mutex;
  std::condition_variable m_batchWaiting, m_headFinished, m_unparked;
  std::vector<std::thread> m_threads;  // guarded by m_mutex once running
};

}  // namespace velmora
