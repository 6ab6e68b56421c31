#include "FolderTreeCtrl.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ImageRemoval.h"
#include "ListedIcons.h"
#include "PathLines.h"

namespace {

// Icons of the shell's icon library for the two roots.
constexpr UINT kDesktopIconIndex = 34;
constexpr UINT kDrivesIconIndex = 15;
constexpr int kImageListInitialSize = 50;
constexpr int kImageListGrowth = 50;
// The blank bitmap is cut into as many images as fit its width; its last column and row stay black,
// hence transparent under the mask.
constexpr int kBlankBitmapSize = 32;

void destroyIcon(HICON icon) {
  if (icon != nullptr) DestroyIcon(icon);
}

// Whether path lies in the folder whose path ends with the separator (or is that folder).
bool startsWithFolder(const CString& path, const CString& folder) {
  if (folder.IsEmpty()) return false;
  const CString withSeparator = path + kPathSeparator;
  return samePathName(withSeparator.Left(folder.GetLength()), folder);
}

// What path adds below folder, without a leading separator.
CString below(const CString& path, const CString& folder) {
  return folder.GetLength() >= path.GetLength() ? CString() : path.Mid(folder.GetLength());
}

}  // namespace

BEGIN_MESSAGE_MAP(CFolderTreeCtrl, CTreeCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

CFolderTreeCtrl::CFolderTreeCtrl() : m_hDesktopItem(nullptr), m_hDrivesItem(nullptr), m_szDrives{} {}

CFolderTreeCtrl::~CFolderTreeCtrl() = default;

int CFolderTreeCtrl::OnCreate(LPCREATESTRUCT createStruct) {
  if (CTreeCtrl::OnCreate(createStruct) == -1) return -1;
  InitTree(true);
  return 0;
}

void CFolderTreeCtrl::InitTree(bool clearAll) {
  if (clearAll) DeleteAllItems();
  SetImageList(nullptr, TVSIL_NORMAL);
  readDesktopPath();

  m_imageList.Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_COLOR24,
                     kImageListInitialSize, kImageListGrowth);
  m_imageList.SetBkColor(GetSysColor(COLOR_WINDOW));
  addBlankImages();
  const int desktopIcon = appendShellLibraryIcon(kDesktopIconIndex);
  const int drivesIcon = appendShellLibraryIcon(kDrivesIconIndex);

  m_hDrivesItem = InsertTextItem("Drives", TVI_ROOT, true, drivesIcon, drivesIcon);
  m_hDesktopItem = InsertPathItem(m_strDesktopPath, TVI_ROOT, true, desktopIcon, desktopIcon);
}

void CFolderTreeCtrl::readDesktopPath() {
  m_strDesktopPath.Empty();
  LPITEMIDLIST desktop = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOP, &desktop))) return;
  char path[MAX_PATH] = {};
  if (SHGetPathFromIDList(desktop, path)) m_strDesktopPath = path;
  CoTaskMemFree(desktop);
}

void CFolderTreeCtrl::addBlankImages() {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // In the screen's format, as the memory context is: a bitmap of another (CreateBitmap's 24 bits
  // on a 32-bit screen) cannot be selected into it, and the fill would never land.
  HDC screen = GetDC(nullptr);
  CBitmap blank;
  blank.CreateCompatibleBitmap(CDC::FromHandle(screen), kBlankBitmapSize, kBlankBitmapSize);
  ReleaseDC(nullptr, screen);
  CBitmap* previous = dc.SelectObject(&blank);
  dc.FillSolidRect(0, 0, kBlankBitmapSize - 1, kBlankBitmapSize - 1, window);
  dc.SelectObject(previous);
  dc.DeleteDC();
  m_imageList.Add(&blank, RGB(0, 0, 0));
  blank.DeleteObject();
}

int CFolderTreeCtrl::appendShellLibraryIcon(UINT iconIndex) {
  HICON icon = ExtractIcon(AfxGetInstanceHandle(), "shell32.dll", iconIndex);
  // ExtractIcon reports "not an icon library" as the handle value 1, which is no icon to free.
  if (icon == reinterpret_cast<HICON>(1)) icon = nullptr;
  const int index = appendIcon(icon);
  destroyIcon(icon);
  return index;
}

// Without an icon the item shows the first blank image, which no item owns: -1 would make
// Windows ask the parent window for the image on every read (I_IMAGECALLBACK), and a collapse
// would release whatever index came back.
int CFolderTreeCtrl::appendIcon(HICON icon) {
  return icon != nullptr ? ImageList_ReplaceIcon(m_imageList, -1, icon) : 0;
}

void CFolderTreeCtrl::reattachImageList() { SetImageList(&m_imageList, TVSIL_NORMAL); }

HTREEITEM CFolderTreeCtrl::InsertTextItem(const char* text, HTREEITEM parent, bool withPlaceholder, int image,
                                          int selectedImage) {
  HTREEITEM item =
      InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, TVI_LAST);
  if (withPlaceholder) insertPlaceholder(item);
  return item;
}

void CFolderTreeCtrl::insertPlaceholder(HTREEITEM parent) {
  InsertItem(TVIF_TEXT, "", 0, 0, 0, 0, 0, parent, TVI_LAST);
}

HTREEITEM CFolderTreeCtrl::InsertPathItem(const char* path, HTREEITEM parent, bool withPlaceholder, int image,
                                          int selectedImage) {
  // A name the shell cannot describe gets cleared records: an empty label and no icons (Wine
  // leaves a stale handle in a record it fails to fill).
  const UINT flags = SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON;
  SHFILEINFO info{};
  if (!SHGetFileInfo(path, 0, &info, sizeof(info), flags)) info = SHFILEINFO{};
  SHFILEINFO openInfo{};
  if (!SHGetFileInfo(path, 0, &openInfo, sizeof(openInfo), flags | SHGFI_OPENICON)) openInfo = SHFILEINFO{};

  if (image == -1) image = appendIcon(info.hIcon);
  if (selectedImage == -1) selectedImage = appendIcon(openInfo.hIcon);
  // The list keeps its own copies.
  destroyIcon(info.hIcon);
  destroyIcon(openInfo.hIcon);
  reattachImageList();
  return InsertTextItem(info.szDisplayName, parent, withPlaceholder, image, selectedImage);
}

HTREEITEM CFolderTreeCtrl::insertListedItem(const CString& path, DWORD attributes, HTREEITEM parent,
                                            ListedIcons& icons) {
  const ListedIcons::Item listed = icons.describe(path, attributes);
  return InsertTextItem(listed.label, parent, false, listed.image, listed.selectedImage);
}

bool CFolderTreeCtrl::AcceptFile(CString) { return true; }

void CFolderTreeCtrl::OnItemExpanded(NMHDR* notify, LRESULT* result) {
  const NMTREEVIEW* treeView = reinterpret_cast<const NMTREEVIEW*>(notify);
  HTREEITEM item = treeView->itemNew.hItem;
  if (treeView->itemNew.state & TVIS_EXPANDED) {
    ExpandItem(item);
  } else {
    RemoveChildren(item, true);
  }
  *result = 0;
}

void CFolderTreeCtrl::ExpandItem(HTREEITEM item) {
  CWaitCursor busy;
  if (item == m_hDrivesItem) {
    expandDrives(item);
  } else {
    expandFolder(item);
  }
}

void CFolderTreeCtrl::expandDrives(HTREEITEM drives) {
  RemoveChildren(drives, false);
  const DWORD length = GetLogicalDriveStrings(sizeof(m_szDrives), m_szDrives);
  if (length == 0 || length >= sizeof(m_szDrives)) m_szDrives[0] = '\0';
  if (m_szDrives[0] == '\0') {
    insertPlaceholder(drives);
    return;
  }
  for (const char* drive = m_szDrives; *drive != '\0'; drive += std::strlen(drive) + 1) {
    InsertPathItem(drive, m_hDrivesItem, true, -1, -1);
  }
}

void CFolderTreeCtrl::expandFolder(HTREEITEM folder) {
  // Read while the placeholder is still there, so the path ends with the separator.
  const CString path = GetItemPath("", folder);
  RemoveChildren(folder, false);
  // One listing serves both passes: folders first, then the files AcceptFile takes.
  std::vector<CString> folders;
  std::vector<CString> files;
  if (listFolder(path, folders, files) == ERROR_FILENAME_EXCED_RANGE) sayTooLongToList(path);
  ListedIcons icons(m_imageList);
  bool inserted = false;
  // Without drawing while they come in: a native control that draws updates its scroll bars over
  // every visible item at each insertion, which makes a large folder's expansion quadratic.
  SetRedraw(FALSE);
  for (const CString& name : folders) {
    insertPlaceholder(insertListedItem(path + name, FILE_ATTRIBUTE_DIRECTORY, folder, icons));
    inserted = true;
  }
  for (const CString& name : files) {
    if (!AcceptFile(name)) continue;
    insertListedItem(path + name, FILE_ATTRIBUTE_NORMAL, folder, icons);
    inserted = true;
  }
  icons.commit();
  reattachImageList();
  SetRedraw(TRUE);
  Invalidate();
  // An empty or unreadable folder keeps one blank child, and with it its expand button.
  if (!inserted) insertPlaceholder(folder);
}

DWORD CFolderTreeCtrl::listFolder(const CString& folderPath, std::vector<CString>& folders,
                                  std::vector<CString>& files) {
  CFileFind finder;
  // FindNextFile reports FALSE for the last entry, which is still to be handled.
  BOOL more = finder.FindFile(folderPath + "*.*");
  const DWORD error = more ? ERROR_SUCCESS : GetLastError();
  while (more) {
    more = finder.FindNextFile();
    if (!finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) {
      files.push_back(finder.GetFileName());
    } else if (!finder.IsDots()) {
      folders.push_back(finder.GetFileName());
    }
  }
  return error;
}

// The tree's paths end where the system's narrow calls end (MAX_PATH on Windows): a deeper folder
// is said to be out of reach rather than shown empty.
void CFolderTreeCtrl::sayTooLongToList(const CString& folderPath) {
  char reason[256] = {};
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILENAME_EXCED_RANGE, 0,
                reason, sizeof reason, nullptr);
  CString message;
  message.Format("Cannot list %s: %s", static_cast<const char*>(PathLines::Wrapped(folderPath)), reason);
  message.TrimRight();
  MessageBox(message, "Velmora", MB_OK | MB_ICONWARNING);
}

void CFolderTreeCtrl::RemoveChildren(HTREEITEM item, bool addPlaceholder) {
  const std::vector<ItemImages> released = deleteChildren(item);
  int largestIndex = 0;
  for (const ItemImages& images : released) largestIndex = std::max({largestIndex, images.first, images.second});
  ImageRemoval removal(m_imageList.GetImageCount(), largestIndex, static_cast<int>(released.size()));
  for (const ItemImages& images : released) removal.releaseItem(images.first, images.second);

  removeImages(removal.entriesToRemove());
  if (removal.removalCount() > 0) {
    const IndexMap renumber = [&removal](int index) { return removal.renumbered(index); };
    renumberBelow(m_hDrivesItem, renumber);
    renumberBelow(m_hDesktopItem, renumber);
  }
  if (!released.empty()) reattachImageList();
  if (addPlaceholder) insertPlaceholder(item);
}

// Each child is read and deleted while it is the first: Wine's control finds the item a message
// names by a search from the first item it holds, so reading every child before deleting any made
// a large folder's collapse quadratic. The images come in the order of a depth-first walk, each
// item after its descendants.
std::vector<CFolderTreeCtrl::ItemImages> CFolderTreeCtrl::deleteChildren(HTREEITEM item) {
  std::vector<ItemImages> released;
  while (HTREEITEM child = GetChildItem(item)) {
    collectReleasedImages(child, released);
    released.push_back(imagesOf(child));
    DeleteItem(child);
  }
  return released;
}

void CFolderTreeCtrl::collectReleasedImages(HTREEITEM parent, std::vector<ItemImages>& released) const {
  for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
    collectReleasedImages(child, released);
    released.push_back(imagesOf(child));
  }
}

CFolderTreeCtrl::ItemImages CFolderTreeCtrl::imagesOf(HTREEITEM item) const {
  ItemImages images{0, 0};
  GetItemImage(item, images.first, images.second);
  return images;
}

// The run of entries at the end of the list goes in one call: removing them one at a time costs
// the native list a copy of the images above each one, minutes for a large folder.
void CFolderTreeCtrl::removeImages(const std::vector<int>& entriesHighestFirst) {
  const int count = m_imageList.GetImageCount();
  int atEnd = 0;
  for (int entry : entriesHighestFirst) {
    if (entry != count - 1 - atEnd) break;
    ++atEnd;
  }
  if (atEnd > 0) m_imageList.SetImageCount(static_cast<UINT>(count - atEnd));
  for (auto entry = entriesHighestFirst.begin() + atEnd; entry != entriesHighestFirst.end(); ++entry)
    m_imageList.Remove(*entry);
}

void CFolderTreeCtrl::ShiftImageIndexes(HTREEITEM root, int removed) {
  renumberBelow(root, [removed](int index) { return index > removed ? index - 1 : index; });
}

// Only the descendants of root: the roots' own icons lie below every removable index.
void CFolderTreeCtrl::renumberBelow(HTREEITEM root, const IndexMap& renumber) {
  if (root == nullptr) return;
  for (HTREEITEM child = GetChildItem(root); child != nullptr; child = GetNextSiblingItem(child)) {
    int normal = 0;
    int selected = 0;
    if (GetItemImage(child, normal, selected)) {
      const int newNormal = renumber(normal);
      const int newSelected = renumber(selected);
      if (newNormal != normal || newSelected != selected) SetItemImage(child, newNormal, newSelected);
    }
    renumberBelow(child, renumber);
  }
}

CString CFolderTreeCtrl::GetSelectedPath(HTREEITEM item) {
  if (GetItemText(item).IsEmpty()) return "";
  return GetItemPath("", item);
}

CString CFolderTreeCtrl::GetItemPath(CString suffix, HTREEITEM item) {
  HTREEITEM parent = GetParentItem(item);
  const bool hasChild = GetChildItem(item) != nullptr;
  if (item == m_hDrivesItem) return "";
  if (parent != nullptr && parent == m_hDrivesItem) {
    // The n-th drive item belongs to the n-th drive string, whatever its label says.
    const char* drive = m_szDrives;
    for (HTREEITEM child = GetChildItem(m_hDrivesItem); child != nullptr && *drive != '\0';
         child = GetNextSiblingItem(child), drive += std::strlen(drive) + 1) {
      if (child == item) return drive + suffix;
    }
  } else if (item == m_hDesktopItem) {
    return m_strDesktopPath + kPathSeparator + suffix;
  } else {
    const CString label = GetItemText(item);
    if (!label.IsEmpty()) suffix = label + kPathSeparator + suffix;
    if (parent != nullptr) suffix = GetItemPath(suffix, parent);
  }
  if (!hasChild && !suffix.IsEmpty()) suffix = suffix.Left(suffix.GetLength() - 1);
  return suffix;
}

HTREEITEM CFolderTreeCtrl::ExpandToPath(const CString& path) {
  const bool drivesWereExpanded = (GetItemState(m_hDrivesItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  HTREEITEM item = expandTowards(path);
  // A path that is not there leaves the tree as the user had it.
  if (item == nullptr && !drivesWereExpanded) Expand(m_hDrivesItem, TVE_COLLAPSE);
  return item;
}

HTREEITEM CFolderTreeCtrl::expandTowards(const CString& path) {
  CString rest;
  HTREEITEM item = rootHolding(path, rest);
  while (item != nullptr && !rest.IsEmpty()) {
    expandAsUser(item);
    const int separator = rest.Find(kPathSeparator);
    const CString name = separator == -1 ? rest : rest.Left(separator);
    rest = separator == -1 ? CString() : rest.Mid(separator + 1);
    item = childLabelled(item, name);
  }
  if (item != nullptr && GetChildItem(item) != nullptr) expandAsUser(item);
  return item;
}

// TVM_EXPAND notifies only on an item's first expansion; a later one is filled here.
void CFolderTreeCtrl::expandAsUser(HTREEITEM item) {
  if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) return;
  const bool notifies = (GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) == 0;
  Expand(item, TVE_EXPAND);
  if (!notifies) ExpandItem(item);
}

// The desktop root first, as the user sees a desktop file there; else the drive that holds it.
HTREEITEM CFolderTreeCtrl::rootHolding(const CString& path, CString& rest) {
  const CString desktop = m_strDesktopPath + kPathSeparator;
  if (!m_strDesktopPath.IsEmpty() && startsWithFolder(path, desktop)) {
    rest = below(path, desktop);
    return m_hDesktopItem;
  }
  return driveHolding(path, rest);
}

// The drive with the longest root that starts the path: mount points nest on Linux.
HTREEITEM CFolderTreeCtrl::driveHolding(const CString& path, CString& rest) {
  expandAsUser(m_hDrivesItem);
  HTREEITEM found = nullptr;
  CString foundRoot;
  const char* drive = m_szDrives;
  for (HTREEITEM child = GetChildItem(m_hDrivesItem); child != nullptr && *drive != '\0';
       child = GetNextSiblingItem(child), drive += std::strlen(drive) + 1) {
    const CString root = drive;
    if (root.GetLength() > foundRoot.GetLength() && startsWithFolder(path, root)) {
      found = child;
      foundRoot = root;
    }
  }
  rest = below(path, foundRoot);
  return found;
}

// An exact match first: on Linux "a.avi" and "A.avi" are two files.
HTREEITEM CFolderTreeCtrl::childLabelled(HTREEITEM parent, const CString& label) {
  HTREEITEM similar = nullptr;
  for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
    const CString text = GetItemText(child);
    if (text == label) return child;
    if (similar == nullptr && !text.IsEmpty() && samePathName(text, label)) similar = child;
  }
  return similar;
}
