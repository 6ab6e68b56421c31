// HICON on Linux: a shared Qt icon. Copies share pixels, so an image list of 100,000 entries costs
// little more than the entries. Every icon made from a new source gets a serial that its copies
// keep, so tests can tell which icon an image-list entry came from.
#pragma once

#include <windows.h>

#include <QIcon>

#include <cstdint>
#include <vector>

namespace winapi {

// An icon's pixels and serial, held by value where no handle is needed (image-list entries).
struct IconImage {
  QIcon icon;
  std::uint64_t serial = 0;
};

IconImage newIconImage(const QIcon& icon);  // a new serial
HICON makeIcon(const QIcon& icon);          // a new serial
HICON makeIcon(const IconImage& image);     // the image's serial, new handle
HICON copyIcon(HICON icon);                 // same serial, new handle; null for null
const IconImage* imageOf(HICON icon);       // null for a handle that names no icon
const QIcon* iconOf(HICON icon);            // null for a handle that names no icon
std::uint64_t iconSerial(HICON icon);       // 0 for null
void destroyIcon(HICON icon);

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
