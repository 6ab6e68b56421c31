#pragma once

#include <windows.h>

#include <vector>

namespace winapi {

// Icons a cache keeps for the whole process, destroyed with it at exit. The handle registry is
// made before the first one, so it outlives them all.
class IconCache {
public:
  IconCache();
  ~IconCache();
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  HICON keep(HICON icon);

private:
  std::vector<HICON> m_icons;
};

}  // namespace winapi
