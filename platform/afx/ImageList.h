// An image list, owned by the object: the destructor destroys it.
#pragma once

#include <windows.h>
#include <commctrl.h>

class CBitmap;

class CImageList {
public:
  CImageList();
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList;

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  // Index of the first image added, or -1.
  int Add(CBitmap* pBitmap, COLORREF maskColor);
  int Add(HICON icon);
  BOOL Remove(int index);
  // Cuts the list to `count` images, or grows it with empty ones.
  BOOL SetImageCount(UINT count);
  int Replace(int index, HICON icon);
  BOOL Copy(int destination, int source, UINT flags = ILCF_MOVE);
  int GetImageCount() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
};
