// What HBITMAP, HBRUSH and the HGDIOBJ that stands for either point at. SelectObject and
// DeleteObject take any of them, so they share a base that tells them apart.
#pragma once

#include <windows.h>

namespace winapi {

class GdiObject {
public:
  GdiObject();
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  // Null for a handle that names no live object.
  static GdiObject* fromHandle(HGDIOBJ handle);
  HGDIOBJ handle() { return this; }
};

}  // namespace winapi
