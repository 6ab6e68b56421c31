#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace velmora {

// Everything the companion tells the user on stderr: errors and notes naming the file, and on a
// terminal, during runs long enough to wait for, the files done of the total and the files per
// second. Remembers whether any file failed.
class Reporter {
public:
  // How progress shows: not at all, one line drawn again in place, or a line after another where
  // the terminal cannot draw in place. Either way the last one gives the final count.
  enum class Progress { None, Redrawn, Lines };

  // `quiet`: errors only, no notes and no progress.
  explicit Reporter(Progress progress, bool quiet = false);
  // Keeps what it would print in `collected`, for a thread whose messages wait their turn; the
  // run's own reporter passes them on in order. What must be said at once goes to `live`.
  Reporter(std::string& collected, Reporter& live)
      : m_progress(Progress::None), m_quiet(live.m_quiet), m_collected(&collected), m_live(&live) {}

  void error(const char* path, const char* message);
  void note(const char* path, const char* message);
  // A note that cannot wait its turn, such as a wait for a lock while it lasts. On any thread.
  void noteNow(const char* path, const char* message);
  // Put before each name from now on, such as the file and line of an import record.
  void setContext(std::string context) { m_context = std::move(context); }
  // The files the run will take, as far as they are known.
  void setTotal(std::size_t total) { m_total = total; }
  void fileDone();
  void finish();
  // Messages another reporter collected, printed as they are; `failed` when any was an error.
  void passOn(const std::string& collected, bool failed);

  bool anyFailed() const { return m_failed; }

private:
  using Clock = std::chrono::steady_clock;

  void print(const char* path, const char* message) { emit(lineFor(path, message)); }
  std::string lineFor(const char* path, const char* message) const;
  void emit(const std::string& line);
  void showProgress(Clock::time_point now);
  std::string progressLine(Clock::time_point now) const;
  void clearProgress();  // with m_printing held

  Progress m_progress;
  bool m_quiet = false;
  bool m_progressShown = false;  // a line that the next message first clears
  bool m_anyProgress = false;
  bool m_failed = false;
  std::size_t m_files = 0;
  std::size_t m_total = 0;
  std::string m_context;
  std::string* m_collected = nullptr;
  Reporter* m_live = nullptr;
  std::mutex m_printing;  // notes from other threads come in between (noteNow)
  Clock::time_point m_start;
  Clock::time_point m_lastShown;
};

}  // namespace velmora
