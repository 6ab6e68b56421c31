/*
 * Destroys the icons given to keep() when the cache goes; null passes through unrecorded.
 */
#include "user32/IconCache.h"

#include "user32/Icon.h"

namespace winapi {

IconCache::IconCache() { ensureIconRegistry(); }

IconCache::~IconCache() {
  for (HICON icon : m_icons) destroyIcon(icon);
}

HICON IconCache::keep(HICON icon) {
  if (icon) m_icons.push_back(icon);
  return icon;
}

}  // namespace winapi
