/*
 * Sends messages and a progress line to standard error without letting them mix. A message is
 * built by lineFor(), then either added to m_collected or written under m_printing once a redrawn
 * progress line is wiped. passOn() writes text collected earlier and takes over its failure.
 * fileDone() counts files and now and then shows progress, which finish() closes with a final
 * count.
 */
#include "Reporter.h"

#include "OutputBuffer.h"
#include "ShownName.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace velmora {

namespace {

// Each message in one write, as standard output goes: a console then shows every character whole.
// Nothing else can be said of a standard error that fails.
void toStandardError(std::string_view text) { static_cast<void>(OutputBuffer::writeAll(STDERR_FILENO, text)); }

constexpr std::size_t kFilesBetweenLooks = 64;             // the clock is read this seldom
constexpr auto kQuietStart = std::chrono::milliseconds(500);  // shorter runs show nothing
constexpr auto kRefresh = std::chrono::milliseconds(200);
}  // namespace

Reporter::Reporter(Progress progress, bool quiet)
    : m_progress(quiet ? Progress::None : progress), m_quiet(quiet), m_start(Clock::now()) {}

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
  // The line goes on complete, with this reporter's context already in it.
  if (m_live)
    m_live->emit(line);
  else
    emit(line);
}

std::string Reporter::lineFor(const char* path, const char* message) const {
  return "velmora-tag: " + m_context + (m_context.empty() ? "" : ": ") + ShownName::of(path) + ": " + message + "\n";
}

void Reporter::emit(const std::string& line) {
  // Collecting takes no lock and leaves the progress line alone, since nothing reaches the
  // terminal yet.
  if (m_collected) {
    *m_collected += line;
    return;
  }
  const std::lock_guard lock(m_printing);
  clearProgress();
  toStandardError(line);
}

void Reporter::passOn(const std::string& collected, bool failed) {
  // Done before the early return, so a failure counts even when no text came with it.
  m_failed = m_failed || failed;
  if (collected.empty()) return;
  const std::lock_guard lock(m_printing);
  clearProgress();
  toStandardError(collected);
}

void Reporter::fileDone() {
  // The count goes up even when no progress is wanted, and the clock is read only at files 64,
  // 128, 192 and so on.
  if (++m_files % kFilesBetweenLooks != 0 || m_progress == Progress::None) return;
  const Clock::time_point now = Clock::now();
  if (now - m_start >= kQuietStart && now - m_lastShown >= kRefresh) showProgress(now);
}

std::string Reporter::progressLine(Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - m_start).count();
  char line[96];
  // The larger count serves as the total: 12 files done of an announced 10 read "12 of 12".
  const int length = std::snprintf(line, sizeof line, "velmora-tag: %zu of %zu files, %.0f files/s", m_files,
                                   std::max(m_total, m_files), static_cast<double>(m_files) / seconds);
  // snprintf returns the untruncated length, or a negative value on failure, so it is held to 0 to
  // 95, the characters the array can hold before its terminator.
  return std::string(line, static_cast<std::size_t>(std::clamp(length, 0, int{sizeof line} - 1)));
}

void Reporter::showProgress(Clock::time_point now) {
  const std::lock_guard lock(m_printing);
  const bool redrawn = m_progress == Progress::Redrawn;
  toStandardError((redrawn ? "\r\033[K" : "") + progressLine(now) + (redrawn ? "" : "\n"));
  m_lastShown = now;
  // Only a redrawn line, left without a newline, has to be wiped later; m_anyProgress remembers
  // either kind for finish().
  m_progressShown = redrawn;
  m_anyProgress = true;
}

// A run that showed progress ends with the count of all its files on the last line.
void Reporter::finish() {
  const std::lock_guard lock(m_printing);
  clearProgress();
  if (m_anyProgress) toStandardError(progressLine(Clock::now()) + "\n");
  m_anyProgress = false;
}

// Callers hold m_printing, so no other thread's line comes between the wipe and the text that
// follows.
void Reporter::clearProgress() {
  if (!m_progressShown) return;
  toStandardError("\r\033[K");
  m_progressShown = false;
}

}  // namespace velmora
