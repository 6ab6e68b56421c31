// The folder tree: "Drives" with the drive roots below it and the desktop folder, each listed
// lazily with the shell's names and small icons. Children are filled when an item expands and
// thrown away, icons included, when it collapses; paths are rebuilt from the labels.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <functional>
#include <utility>
#include <vector>

class ListedIcons;

class CFolderTreeCtrl : public CTreeCtrl {
public:
  CFolderTreeCtrl();
  ~CFolderTreeCtrl() override;

  void InitTree(bool clearAll);
  HTREEITEM InsertTextItem(const char* text, HTREEITEM parent, bool withPlaceholder, int image, int selectedImage);
  // An image index of -1 appends the object's own shell icon and uses it.
  HTREEITEM InsertPathItem(const char* path, HTREEITEM parent, bool withPlaceholder, int image, int selectedImage);

  void ExpandItem(HTREEITEM item);
  // Deletes the children of item, releasing every icon of the subtree and renumbering the rest.
  void RemoveChildren(HTREEITEM item, bool addPlaceholder);
  // After the image at index `removed` left the list: lowers every index above it below root.
  void ShiftImageIndexes(HTREEITEM root, int removed);

  // The path of item with suffix appended; folders end with the separator, files do not.
  CString GetItemPath(CString suffix, HTREEITEM item);
  // The path of item, or "" for a placeholder.
  CString GetSelectedPath(HTREEITEM item);
  // Expands the items down to a full path as the user would, the last one too when it is a
  // folder; its item, or nullptr when no root holds the path or a level does not list it.
  HTREEITEM ExpandToPath(const CString& path);

  // Whether a file (name without folder) is listed; every file is, here.
  virtual bool AcceptFile(CString name);

protected:
  int OnCreate(LPCREATESTRUCT createStruct);
  void OnItemExpanded(NMHDR* notify, LRESULT* result);

  HTREEITEM m_hDesktopItem;
  CString m_strDesktopPath;
  HTREEITEM m_hDrivesItem;
  char m_szDrives[500];
  CImageList m_imageList;

  DECLARE_MESSAGE_MAP()

private:
  using IndexMap = std::function<int(int)>;
  using ItemImages = std::pair<int, int>;  // normal, selected

  void readDesktopPath();
  void addBlankImages();
  int appendShellLibraryIcon(UINT iconIndex);
  int appendIcon(HICON icon);
  void insertPlaceholder(HTREEITEM parent);
  HTREEITEM insertListedItem(const CString& path, DWORD attributes, HTREEITEM parent, ListedIcons& icons);
  void expandDrives(HTREEITEM drives);
  void expandFolder(HTREEITEM folder);
  // The system's error when the folder cannot be listed, else ERROR_SUCCESS.
  static DWORD listFolder(const CString& folderPath, std::vector<CString>& folders, std::vector<CString>& files);
  void sayTooLongToList(const CString& folderPath);
  std::vector<ItemImages> deleteChildren(HTREEITEM item);
  void collectReleasedImages(HTREEITEM parent, std::vector<ItemImages>& released) const;
  ItemImages imagesOf(HTREEITEM item) const;
  void removeImages(const std::vector<int>& entriesHighestFirst);
  void renumberBelow(HTREEITEM root, const IndexMap& renumber);
  void reattachImageList();
  HTREEITEM expandTowards(const CString& path);
  void expandAsUser(HTREEITEM item);
  HTREEITEM rootHolding(const CString& path, CString& rest);
  HTREEITEM driveHolding(const CString& path, CString& rest);
  HTREEITEM childLabelled(HTREEITEM parent, const CString& label);
};
