// What an icon or an image-list entry shows, for comparing them: copies of one icon look the same,
// different icons look different, and no icon looks like nothing (empty). Our Linux services say
// it exactly with their serials; on Windows the pixels the icon draws over a dark grey say it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#ifndef _WIN32
#include "testing/ImageListTesting.h"
#endif

#include <cstdint>
#include <vector>

using IconLook = std::vector<std::uint64_t>;

inline IconLook iconLook(HICON icon) {
#ifdef _WIN32
  if (!icon) return {};
  constexpr int kSize = 32;  // DrawIcon's own size
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = kSize;
  format.bmiHeader.biHeight = -kSize;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  // Read back in one piece: tests compare whole image lists, and a pixel at a time is slow.
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ stock = SelectObject(dc, canvas);
  HBRUSH grey = CreateSolidBrush(RGB(40, 40, 40));
  RECT all{0, 0, kSize, kSize};
  FillRect(dc, &all, grey);
  IconLook pixels;
  if (bits && DrawIcon(dc, 0, 0, icon)) {
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    pixels.assign(first, first + kSize * kSize);
  }
  SelectObject(dc, stock);
  DeleteObject(grey);
  DeleteObject(canvas);
  DeleteDC(dc);
  return pixels;
#else
  const std::uint64_t serial = velmoraIconSerial(icon);
  return serial ? IconLook{serial} : IconLook{};
#endif
}

inline IconLook imageLook(HIMAGELIST list, int index) {
#ifdef _WIN32
  HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
  IconLook look = iconLook(icon);
  if (icon) DestroyIcon(icon);
  return look;
#else
  const std::uint64_t serial = velmoraImageListSerial(list, index);
  return serial ? IconLook{serial} : IconLook{};
#endif
}
