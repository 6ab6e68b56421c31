#pragma once

#include <windows.h>

#include "user32/Icon.h"

#include <unordered_map>

namespace winapi {

// Icons a cache keeps for the whole process by key, each handle once, destroyed with the cache at
// exit. The handle registry is made before the first one, so it outlives them all.
template <typename Key>
class IconCache {
public:
  IconCache() { ensureIconRegistry(); }
  ~IconCache() {
    for (const auto& [key, icon] : m_icons) destroyIcon(icon);
  }
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  // The icon kept for the key, made by `make` at the first call; a null one is kept as well, so a
  // miss is not looked up again.
  template <typename Make>
  HICON get(const Key& key, Make make) {
    auto found = m_icons.find(key);
    if (found == m_icons.end()) found = m_icons.emplace(key, make()).first;
    return found->second;
  }

private:
  std::unordered_map<Key, HICON> m_icons;
};

}  // namespace winapi
