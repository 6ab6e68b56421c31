// HICON on Linux: a shared Qt icon. Copies share pixels, so an image list of 100,000 entries costs
// little more than the entries. Every icon made from a new source gets a serial that its copies
// keep: SHGetFileInfo gives it as the icon's index in the system's list (SHGFI_SYSICONINDEX), by
// which the tree adds each look once per expansion.
#pragma once

#include <windows.h>

#include <QIcon>

#include <cstdint>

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

// Makes the handle registry now, so that it outlives whatever is made after this call.
void ensureIconRegistry();

}  // namespace winapi
