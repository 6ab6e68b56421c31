// Common controls: the tree view and image lists, as this program uses them.
#pragma once
#include <windows.h>

// The caller sets dwSize to the structure's own size, as WinMain does, and dwICC to the ICC_ bits
// of the classes it needs.
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
#define ICC_TREEVIEW_CLASSES 0x00000002
// Includes the tree view's bit (0xFF & 0x02), so WinMain's one call covers the tree view too.
#define ICC_WIN95_CLASSES 0x000000FF
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- image lists -------------------------------------------------------------------------------

struct _IMAGELIST;
// A pointer to a structure that is only declared: callers can pass the handle on but not look
// inside, and the compiler keeps it apart from HTREEITEM.
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x00000001
// Zero, so it cannot be tested with &. The other depths equal their bits per pixel (0x18 is 24),
// and ILC_MASK is combined with one of them.
#define ILC_COLOR 0x00000000
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILCF_MOVE 0x00000000
#define ILCF_SWAP 0x00000001
// As a background colour, this means none: images are drawn transparently through their mask.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
int WINAPI ImageList_GetImageCount(HIMAGELIST list);
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list);
// Returns the first new image's index, or -1 on failure. The bitmap is a strip cut by the list's
// image width: 64 pixels make four images in a list 16 wide.
int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF maskColor);
int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index);
BOOL WINAPI ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL WINAPI ImageList_Copy(HIMAGELIST destination, int destinationIndex, HIMAGELIST source, int sourceIndex, UINT flags);
// Makes a new icon, which the caller must destroy with DestroyIcon.
HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Index -1 means a new image at the end here, but every image in ImageList_RemoveAll below.
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)

// ---- tree view ---------------------------------------------------------------------------------

#define WC_TREEVIEWA "SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWA

struct _TREEITEM;
typedef struct _TREEITEM* HTREEITEM;

// These are markers in place of real item handles. The minus applies before the cast, so the value
// fills the pointer's width: TVI_ROOT ends in FFFF0000 and TVI_FIRST in FFFF0001, in 32 and 64
// bits alike. TVI_ROOT serves as a parent, the other three as hInsertAfter.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_INFOTIP 0x0800

// Bits for TVITEM's mask: a field whose bit is missing is neither read nor filled in by the
// control.
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040

typedef struct tagTVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  // Selects which bits of state count, so that one state bit can change while the others stay.
  UINT stateMask;
  LPSTR pszText;
  // The size of the pszText buffer when an item's text is read; it is ignored when the text is
  // set.
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMA, *LPTVITEMA;
typedef TVITEMA TVITEM;
typedef TVITEMA TV_ITEM;
typedef LPTVITEMA LPTVITEM;

typedef struct tagTVINSERTSTRUCTA {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMA item;
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;
typedef TVINSERTSTRUCTA TVINSERTSTRUCT;
typedef TVINSERTSTRUCTA TV_INSERTSTRUCT;
typedef LPTVINSERTSTRUCTA LPTVINSERTSTRUCT;

typedef struct tagNMTREEVIEWA {
  // Must stay first: WM_NOTIFY passes an NMHDR pointer, which handlers cast to this structure.
  NMHDR hdr;
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
} NMTREEVIEWA, *LPNMTREEVIEWA;
typedef NMTREEVIEWA NMTREEVIEW;
typedef LPNMTREEVIEWA LPNMTREEVIEW;

#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
// The plain names stand for the narrow-text messages, matching TVITEM and its LPSTR text.
#define TVM_INSERTITEM TVM_INSERTITEMA
#define TVM_GETITEM TVM_GETITEMA
#define TVM_SETITEM TVM_SETITEMA

#define TVSIL_NORMAL 0

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
// With TVM_GETNEXTITEM this asks for the selected item; with TVM_SELECTITEM it changes the
// selection.
#define TVGN_CARET 0x0009

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals TVE_COLLAPSE | TVE_EXPAND, so compare the whole value; testing one bit would also match a
// toggle.
#define TVE_TOGGLE 0x0003

// Reported in NMTREEVIEW's action with a selection change, to tell a user's choice from one made
// by the program.
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// Unsigned on purpose, like NMHDR's code: 0 - 400 wraps to 4294966896, and TVN_SELCHANGED is
// 4294966894. Codes count downwards from here.
#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGINGA (TVN_FIRST - 1)
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
