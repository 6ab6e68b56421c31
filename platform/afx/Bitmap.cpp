/*
 * Creates, adopts and frees one GDI bitmap handle. Creating frees the old handle first, while
 * Attach refuses to replace one. A null handle means the object holds nothing.
 */
#include "Bitmap.h"

#include <utility>

#include "DC.h"

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
  DeleteObject();
  m_hObject = ::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, width, height);
  return m_hObject != nullptr;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  DeleteObject();
  m_hObject = ::CreateBitmap(width, height, planes, bitsPerPixel, bits);
  return m_hObject != nullptr;
}

BOOL CBitmap::Attach(HBITMAP hBitmap) {
  if (!hBitmap || m_hObject) return FALSE;
  m_hObject = hBitmap;
  return TRUE;
}

HBITMAP CBitmap::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CBitmap::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach clears the member before the system call, so the destructor cannot delete the same
  // handle twice.
  return ::DeleteObject(Detach());
}
