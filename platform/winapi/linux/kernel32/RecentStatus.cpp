/*
 * Answers a status request from the previous one when both name the same path within 50 ms.
 */
#include "kernel32/RecentStatus.h"

#include "kernel32/FileAttributes.h"

#include <fcntl.h>

namespace winapi {

bool RecentStatus::statusOf(const std::string& path, struct stat& status) {
  const auto now = std::chrono::steady_clock::now();
  const bool secondOfPair = m_held && path == m_path;
  // Dropped before any return, so a status serves one call at most: of three equal calls in a row,
  // the third reads afresh.
  m_held = false;
  if (secondOfPair && now - m_when < kLifetime) {
    status = m_status;
    return true;
  }
  if (!winapi::statusOf(AT_FDCWD, path.c_str(), status)) return false;
  // A pair is over, whether or not it shared the status.
  if (!secondOfPair) hold(path, status, now);
  return true;
}

void RecentStatus::hold(const std::string& path, const struct stat& status, std::chrono::steady_clock::time_point when) {
  m_held = true;
  m_path = path;
  m_status = status;
  m_when = when;
}

}  // namespace winapi
