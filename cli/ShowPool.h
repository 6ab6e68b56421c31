#pragma once

#include "FileWalker.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// One file for `show`: where it is, and what reading it gave.
struct ShowJob {
  ShowJob() = default;
  explicit ShowJob(std::string wholePath, std::size_t nameAt = 0, FileWalker::Folder inFolder = {})
      : path(std::move(wholePath)), nameOffset(nameAt), folder(std::move(inFolder)) {}

  std::string path;
  std::size_t nameOffset = 0;
  FileWalker::Folder folder;  // null for a file named on the command line
  std::string out;            // for standard output
  std::string message;        // for standard error, naming the file
  bool failed = false;
  bool isFolder = false;  // a folder named on the command line, to be walked
};

// Reads files on several threads while the walk goes on, and hands each finished job back on the
// adding thread in the order the jobs were added, so the output is that of one thread.
class ShowPool {
public:
  using Work = std::function<void(ShowJob&)>;
  using Done = std::function<void(ShowJob&)>;

  ShowPool(unsigned threads, Work work, Done done);
  ~ShowPool();
  ShowPool(const ShowPool&) = delete;
  ShowPool& operator=(const ShowPool&) = delete;

  void add(ShowJob job);
  // Hands back every job still out and stops the threads.
  void finish();

private:
  enum class State { Free, Waiting, Taken, Finished };
  struct Slot {
    ShowJob job;
    State state = State::Free;
  };

  void serve();
  // Hands back the finished jobs at the head; with `wait`, until the head is `until`.
  void handBack(std::unique_lock<std::mutex>& lock, std::size_t until);

  Work m_work;
  Done m_done;
  std::vector<Slot> m_slots;  // a ring: job n lives in slot n % size
  std::size_t m_added = 0, m_taken = 0, m_handedBack = 0;
  bool m_closing = false;
  std::mutex m_mutex;
  std::condition_variable m_jobWaiting, m_jobFinished;
  std::vector<std::thread> m_threads;
};

}  // namespace velmora
