// A device context.
#pragma once

#include <windows.h>

class CBitmap;

class CDC {
public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  // A wrapper for a context nobody attached; the library keeps it until the process ends.
  static CDC* FromHandle(HDC hDC);

  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL Attach(HDC hDC);
  HDC Detach();
  BOOL DeleteDC();

  // The previously selected bitmap, as a wrapper the library owns; null on failure.
  CBitmap* SelectObject(CBitmap* pBitmap);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillSolidRect(LPCRECT rect, COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  BOOL DrawIcon(int x, int y, HICON icon);
};
