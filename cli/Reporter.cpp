#include "Reporter.h"

#include "TerminalText.h"

#include <cstdio>

namespace velmora {

namespace {
constexpr std::size_t kProgressStep = 1000;  // runs shorter than this stay quiet
}

Reporter::Reporter(bool showProgress) : m_showProgress(showProgress) {}

void Reporter::error(const char* path, const char* message) {
  m_failed = true;
  print(path, message);
}

void Reporter::note(const char* path, const char* message) { print(path, message); }

void Reporter::print(const char* path, const char* message) {
  clearProgress();
  std::fprintf(stderr, "velmora-tag: %s: %s\n", TerminalText::quotedName(path).c_str(), message);
}

void Reporter::fileDone() {
  if (++m_files % kProgressStep != 0 || !m_showProgress) return;
  std::fprintf(stderr, "\rvelmora-tag: %zu files", m_files);
  m_progressShown = true;
}

void Reporter::finish() { clearProgress(); }

void Reporter::clearProgress() {
  if (!m_progressShown) return;
  std::fputs("\r\033[K", stderr);
  m_progressShown = false;
}

}  // namespace velmora
