/*
 * Wraps the system's image list functions around one handle that the object owns. Create destroys
 * the list held before, so a failed Create leaves the object empty.
 */
#include "ImageList.h"

#include <utility>

#include "Bitmap.h"

CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  DeleteImageList();
  m_hImageList = ::ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
  return m_hImageList != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // An object that already holds a list refuses another, as overwriting the handle would leak the
  // first.
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

HIMAGELIST CImageList::Detach() { return std::exchange(m_hImageList, nullptr); }

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach clears the member before the list is destroyed, so the destructor cannot destroy it a
  // second time.
  return ::ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pBitmap, COLORREF maskColor) {
  return ::ImageList_AddMasked(m_hImageList, pBitmap ? pBitmap->m_hObject : nullptr, maskColor);
}

// Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
int CImageList::Add(HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, icon); }
BOOL CImageList::Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
BOOL CImageList::SetImageCount(UINT count) { return ::ImageList_SetImageCount(m_hImageList, count); }
int CImageList::Replace(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }
BOOL CImageList::Copy(int destination, int source, UINT flags) {
  // Source and destination are the same list: images are rearranged within it.
  return ::ImageList_Copy(m_hImageList, destination, m_hImageList, source, flags);
}
int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
COLORREF CImageList::SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(m_hImageList, color); }
COLORREF CImageList::GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
