// The status of the path described last, for the call right after. Callers describe a path and
// then at once ask for its open icon: the second call may take the first one's status, but only
// as the very next call and only moments later, so a changed file system is never seen stale.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>

namespace winapi {

class RecentStatus {
public:
  // As statusOf in FileAttributes.h.
  bool statusOf(const std::string& path, struct stat& status);

private:
  void hold(const std::string& path, const struct stat& status, std::chrono::steady_clock::time_point when);

  static constexpr std::chrono::milliseconds kLifetime{50};
  bool m_held = false;
  std::string m_path;
  struct stat m_status {};
  std::chrono::steady_clock::time_point m_when;
};

}  // namespace winapi
