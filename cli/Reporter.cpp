#include "Reporter.h"

#include "ShownName.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

namespace {
constexpr std::size_t kFilesBetweenLooks = 64;             // the clock is read this seldom
constexpr auto kQuietStart = std::chrono::milliseconds(500);  // shorter runs show nothing
constexpr auto kRefresh = std::chrono::milliseconds(200);
}  // namespace

Reporter::Reporter(bool showProgress, bool quiet)
    : m_showProgress(showProgress && !quiet), m_quiet(quiet), m_start(Clock::now()) {}

void Reporter::error(const char* path, const char* message) {
  m_failed = true;
  print(path, message);
}

void Reporter::note(const char* path, const char* message) {
  if (!m_quiet) print(path, message);
}

void Reporter::noteNow(const char* path, const char* message) {
  if (m_quiet) return;
  const std::string line = lineFor(path, message);
  if (m_live)
    m_live->emit(line);
  else
    emit(line);
}

std::string Reporter::lineFor(const char* path, const char* message) const {
  return "velmora-tag: " + m_context + (m_context.empty() ? "" : ": ") + ShownName::of(path) + ": " + message + "\n";
}

void Reporter::emit(const std::string& line) {
  if (m_collected) {
    *m_collected += line;
    return;
  }
  const std::lock_guard lock(m_printing);
  clearProgress();
  std::fputs(line.c_str(), stderr);
}

void Reporter::passOn(const std::string& collected, bool failed) {
  m_failed = m_failed || failed;
  if (collected.empty()) return;
  const std::lock_guard lock(m_printing);
  clearProgress();
  std::fwrite(collected.data(), 1, collected.size(), stderr);
}

void Reporter::fileDone() {
  if (++m_files % kFilesBetweenLooks != 0 || !m_showProgress) return;
  const Clock::time_point now = Clock::now();
  if (now - m_start >= kQuietStart && now - m_lastShown >= kRefresh) showProgress(now);
}

void Reporter::showProgress(Clock::time_point now) {
  const std::lock_guard lock(m_printing);
  const double seconds = std::chrono::duration<double>(now - m_start).count();
  std::fprintf(stderr, "\r\033[Kvelmora-tag: %zu of %zu files, %.0f files/s", m_files, std::max(m_total, m_files),
               static_cast<double>(m_files) / seconds);
  m_lastShown = now;
  m_progressShown = true;
}

void Reporter::finish() {
  const std::lock_guard lock(m_printing);
  clearProgress();
}

void Reporter::clearProgress() {
  if (!m_progressShown) return;
  std::fputs("\r\033[K", stderr);
  m_progressShown = false;
}

}  // namespace velmora
