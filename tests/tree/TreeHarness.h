// Drives a folder tree inside a test window: expansion and collapse as the control reports them,
// and read-outs of items, labels and the icons they show.
#pragma once

#include <afxcmn.h>

#include <string>
#include <utility>
#include <vector>

#include "FolderTreeCtrl.h"
#include "IconLook.h"
#include "TreeTestDlg.h"

class TreeHarness {
public:
  explicit TreeHarness(CFolderTreeCtrl& tree);
  ~TreeHarness();
  TreeHarness(const TreeHarness&) = delete;
  TreeHarness& operator=(const TreeHarness&) = delete;

  bool created() const { return m_created; }
  CFolderTreeCtrl& tree() { return m_tree; }
  HTREEITEM drives() const;
  HTREEITEM desktop() const;

  // Expands or collapses the item and delivers TVN_ITEMEXPANDED through the window's message map.
  void expand(HTREEITEM item);
  void collapse(HTREEITEM item);
  // Shows the window, so that the tree paints as on a desktop.
  void show();
  // Shows the window, selects the item and presses a key in the tree, as a user would.
  void pressKeyOn(HTREEITEM item, BYTE virtualKey);

  std::vector<HTREEITEM> children(HTREEITEM item) const;
  std::vector<std::string> labels(HTREEITEM item) const;
  std::string label(HTREEITEM item) const;
  // The child with this label, or null.
  HTREEITEM child(HTREEITEM parent, const std::string& text) const;
  // Expands parent and each folder on the way down to the last label; returns that item or null.
  HTREEITEM open(HTREEITEM parent, const std::vector<std::string>& path);

  std::pair<int, int> images(HTREEITEM item) const;
  int imageCount() const;
  HIMAGELIST imageList() const;
  // What the item's two indexes show (empty for none).
  std::pair<IconLook, IconLook> icons(HTREEITEM item) const;

private:
  void notifyExpanded(HTREEITEM item, UINT state);

  CFolderTreeCtrl& m_tree;
  CTreeTestDlg m_dialog;
  bool m_created;
};
