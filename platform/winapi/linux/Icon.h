// HICON on Linux: a shared Qt icon. Copies share pixels, so an image list of 100,000 entries costs
// a handle each. Every icon made from a new source gets a serial that its copies keep, so tests can
// tell which icon an image-list entry came from.
#pragma once

#include <windows.h>

#include <cstdint>

class QIcon;

namespace winapi {

HICON makeIcon(const QIcon& icon);          // a new serial
HICON copyIcon(HICON icon);                 // same serial, new handle; null for null
const QIcon* iconOf(HICON icon);            // null for a handle that names no icon
std::uint64_t iconSerial(HICON icon);       // 0 for null
void destroyIcon(HICON icon);

}  // namespace winapi
