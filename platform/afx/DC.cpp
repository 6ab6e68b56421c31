/*
 * Wraps a device context handle and the drawing calls made on it. An object deletes the handle it
 * holds when destroyed, so a borrowed context must be detached first. Handles that come from the
 * system without an object get wrappers from two process-wide maps, one for contexts and one for
 * bitmaps.
 */
#include "DC.h"

#include <utility>

#include "Bitmap.h"
#include "HandleMap.h"

namespace {

AfxHandleMap<HDC, CDC, &CDC::m_hDC>& contextMap() {
  // Built on the first call, so it is ready even for use during static initialisation.
  static AfxHandleMap<HDC, CDC, &CDC::m_hDC> map;
  return map;
}

// Wrappers for bitmaps that SelectObject hands back; the caller selects them again, never owns them.
AfxHandleMap<HBITMAP, CBitmap, &CBitmap::m_hObject>& selectedBitmapMap() {
  static AfxHandleMap<HBITMAP, CBitmap, &CBitmap::m_hObject> map;
  return map;
}

}  // namespace

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  return contextMap().lookup(hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  DeleteDC();
  m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
  return m_hDC != nullptr;
}

BOOL CDC::Attach(HDC hDC) {
  if (!hDC || m_hDC) return FALSE;
  m_hDC = hDC;
  return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  // Select the returned bitmap back before deleting the new one: GDI does not delete a bitmap
  // while it is selected.
  auto previous = static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap ? pBitmap->m_hObject : nullptr));
  if (!previous) return nullptr;
  return selectedBitmapMap().lookup(previous);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Width and height become exclusive edges: 10, 20, 30, 40 fills from (10, 20) up to but not
  // including (40, 60).
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // The library's way: an opaque empty text run paints the rectangle in the background colour.
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
