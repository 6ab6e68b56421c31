// A tree-view control: thin wrappers over the TVM_ messages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Wnd.h"

class CImageList;

// Beyond what CWnd holds, the object keeps just one image list pointer; the items live in the
// control and are named by the handles it gives out.
class CTreeCtrl : public CWnd {
public:
  CTreeCtrl();
  ~CTreeCtrl() override;

  HTREEITEM InsertItem(LPTVINSERTSTRUCT insert);
  // nMask is made of TVIF_ bits and says which of the arguments count: TVIF_TEXT | TVIF_PARAM,
  // 0x0005, names the text and lParam.
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                       UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  // With both defaults the item goes to the end of the top level.
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();

  // nCode is a TVGN_ value, the relation to follow from hItem.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetRootItem() const;
  BOOL SelectItem(HTREEITEM hItem);
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  UINT GetCount() const;

  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  // nStateMask picks the TVIS_ bits asked for.
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;

  // The control uses the list; the previous list's wrapper (null if none was set through here).
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;

private:
  // One pointer for the whole control, not one for each nImageListType.
  CImageList* m_pImageList;
};
