/*
 * Drives a tree control by messages: each operation packs its arguments into a message or an item
 * structure and converts the reply. The short overloads of InsertItem and the SetItem helpers end
 * in one full version each, where the mask decides which fields the control looks at. The items
 * live in the control; the object itself remembers only the image list it was last given, without
 * owning it.
 */
#include "TreeCtrl.h"

#include "ImageList.h"

namespace {

// Handles and structure pointers both travel in the message's LPARAM; the template takes either
// kind.
template <typename Value>
LPARAM asLParam(Value* pointer) {
  return reinterpret_cast<LPARAM>(pointer);
}

}  // namespace

CTreeCtrl::CTreeCtrl() : m_pImageList(nullptr) {}

CTreeCtrl::~CTreeCtrl() = default;

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, asLParam(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT insert{};
  insert.hParent = hParent;
  insert.hInsertAfter = hInsertAfter;
  // Only fields named in the mask count, so callers pass 0 for the others.
  insert.item.mask = nMask;
  // The structure serves reading as well as writing and therefore wants a non-const pointer; an
  // insertion only reads the text.
  insert.item.pszText = const_cast<LPTSTR>(lpszItem);
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  insert.item.state = nState;
  insert.item.stateMask = nStateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, asLParam(hItem)));
}

// TVI_ROOT stands for the root above all items, so deleting it empties the tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
  // The code selects the relation to follow from hItem. The selected and the root item depend on
  // no starting item, so their callers pass null.
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, asLParam(hItem)));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
  // TVGN_CARET makes the item the selection, the same one that GetSelectedItem asks for.
  return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, asLParam(hItem)));
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, asLParam(hItem)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  // cChildren is looked at only after a successful read; an item that cannot be read counts as
  // having no children.
  return GetItem(&item) && item.cChildren != 0;
}

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, asLParam(pItem))); }
BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, asLParam(pItem))); }

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  // As with insertion, fields outside the mask leave the item unchanged, which lets SetItemText
  // and SetItemImage pass zeros for the rest.
  TVITEM item{};
  item.hItem = hItem;
  item.mask = nMask;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // Labels of the services' items are file names: MAX_PATH bytes hold any of them.
  CString text;
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_TEXT | TVIF_HANDLE;
  item.pszText = text.GetBuffer(MAX_PATH);
  // GetBuffer reserves MAX_PATH characters plus the terminator, and cchTextMax counts the
  // terminator too: 260 + 1 = 261.
  item.cchTextMax = MAX_PATH + 1;
  const BOOL found = GetItem(&item);
  // -1 has the string measure itself up to the terminator. After a failed read the buffer's
  // content means nothing, so the length is set to 0 and the result is empty.
  text.ReleaseBuffer(found ? -1 : 0);
  return text;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
  return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  const BOOL found = GetItem(&item);
  // The outputs are written on failure too; unless the control filled the cleared structure, both
  // are 0, which is also a valid image index, so check the return value.
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return found;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  // The text may be null here because TVIF_TEXT is not in the mask and the label stays as it is.
  return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_STATE | TVIF_HANDLE;
  item.stateMask = nStateMask;
  GetItem(&item);
  // The control may report bits beyond those asked for, so the mask is applied again.
  return item.state & nStateMask;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
              reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr));
  // The previous list comes from the member, since the control's reply is a bare handle and not
  // the CImageList object. Neither list is deleted here: the caller keeps ownership and must keep
  // the new one alive while the tree uses it.
  CImageList* previous = m_pImageList;
  m_pImageList = pImageList;
  return previous;
}

CImageList* CTreeCtrl::GetImageList(int) const { return m_pImageList; }
