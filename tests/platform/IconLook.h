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
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(kSize, kSize, 1, 32, nullptr);
  HGDIOBJ stock = SelectObject(dc, canvas);
  HBRUSH grey = CreateSolidBrush(RGB(40, 40, 40));
  RECT all{0, 0, kSize, kSize};
  FillRect(dc, &all, grey);
  IconLook pixels;
  if (DrawIcon(dc, 0, 0, icon)) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels.push_back(GetPixel(dc, x, y));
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
