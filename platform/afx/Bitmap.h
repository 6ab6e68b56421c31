// A bitmap, deleted with the object.
#pragma once

#include <windows.h>

// Declares an owner of one GDI bitmap handle. Copying is disabled because two owners would delete
// the same handle; Detach gives it up, and the conversion and GetSafeHandle only lend it.
class CDC;

class CBitmap {
public:
  CBitmap() = default;
  ~CBitmap();
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  HBITMAP m_hObject = nullptr;

  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
  operator HBITMAP() const { return m_hObject; }
  HBITMAP GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HBITMAP hBitmap);
  HBITMAP Detach();
  BOOL DeleteObject();
};
