#pragma once

#include <cstddef>

namespace velmora {

// Everything the companion tells the user on stderr: errors and notes naming the file, and on a
// terminal a running count during long runs. Remembers whether any file failed.
class Reporter {
public:
  explicit Reporter(bool showProgress);

  void error(const char* path, const char* message);
  void note(const char* path, const char* message);
  void fileDone();
  void finish();

  bool anyFailed() const { return m_failed; }

private:
  void print(const char* path, const char* message);
  void clearProgress();

  bool m_showProgress;
  bool m_progressShown = false;
  bool m_failed = false;
  std::size_t m_files = 0;
};

}  // namespace velmora
