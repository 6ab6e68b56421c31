// Test hooks of the Linux services (no Windows counterpart): which icon an image-list entry or an
// icon handle shows. Every icon made from a new source has its own serial; copies keep it, so a
// test can tell whether a tree item shows the icon it was given.
#pragma once

#include <commctrl.h>

#include <cstdint>

// 0 for an index outside the list or a handle that names no list.
std::uint64_t velmoraImageListSerial(HIMAGELIST list, int index);
// 0 for a null or dead icon handle.
std::uint64_t velmoraIconSerial(HICON icon);
