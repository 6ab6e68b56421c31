#include "TreeHarness.h"

#include "UserInput.h"


// m_created comes last because Create needs a constructed m_dialog. The tree is held by reference
// and must outlive the harness.
TreeHarness::TreeHarness(CFolderTreeCtrl& tree)
    : m_tree(tree), m_dialog(tree), m_created(m_dialog.Create(kTreeTestDialogId) != FALSE) {}

TreeHarness::~TreeHarness() {
  if (m_created) m_dialog.DestroyWindow();
}

HTREEITEM TreeHarness::drives() const { return m_tree.GetRootItem(); }

// InitTree inserts "Drives" first and the desktop second, so the desktop is the next root.
HTREEITEM TreeHarness::desktop() const { return m_tree.GetNextSiblingItem(drives()); }

// The control notifies an item's first expansion by message itself; later ones, like every
// collapse by message, come without the notification a user's click would bring.
void TreeHarness::expand(HTREEITEM item) {
  // Read before Expand, which sets this state on a first expansion. An item that is already open
  // is notified again, so its children are listed anew and earlier handles to them go stale.
  const bool expandedBefore = (m_tree.GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) != 0;
  m_tree.Expand(item, TVE_EXPAND);
  if (expandedBefore) notifyExpanded(item, TVIS_EXPANDED);
}

void TreeHarness::collapse(HTREEITEM item) {
  m_tree.Expand(item, TVE_COLLAPSE);
  notifyExpanded(item, 0);
}

void TreeHarness::show() { m_dialog.ShowWindow(SW_SHOW); }

void TreeHarness::pressKeyOn(HTREEITEM item, BYTE virtualKey) {
  show();
  m_tree.SetFocus();
  m_tree.SelectItem(item);
  velmora::test::queueKey(virtualKey);
  // The control's notifications may wait in the queue, as on a real desktop.
  velmora::test::settle();
}

void TreeHarness::notifyExpanded(HTREEITEM item, UINT state) {
  NMTREEVIEW notification{};
  notification.hdr.hwndFrom = m_tree.GetSafeHwnd();
  notification.hdr.idFrom = kTreeControlId;
  notification.hdr.code = TVN_ITEMEXPANDED;
  notification.action = state != 0 ? TVE_EXPAND : TVE_COLLAPSE;
  notification.itemNew.mask = TVIF_HANDLE | TVIF_STATE;
  notification.itemNew.hItem = item;
  // OnItemExpanded decides by the TVIS_EXPANDED bit here: 0 makes it remove the children and leave
  // a placeholder.
  notification.itemNew.state = state;
  notification.itemNew.stateMask = TVIS_EXPANDED;
  m_dialog.SendMessage(WM_NOTIFY, kTreeControlId, reinterpret_cast<LPARAM>(&notification));
}

// TVI_ROOT gives the roots. A collapsed folder gives its one blank placeholder, so the result is
// not empty.
std::vector<HTREEITEM> TreeHarness::children(HTREEITEM item) const {
  std::vector<HTREEITEM> items;
  HTREEITEM first = item == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(item);
  for (HTREEITEM child = first; child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
    items.push_back(child);
  }
  return items;
}

std::vector<std::string> TreeHarness::labels(HTREEITEM item) const {
  std::vector<std::string> texts;
  for (HTREEITEM child : children(item)) texts.push_back(label(child));
  return texts;
}

std::string TreeHarness::label(HTREEITEM item) const { return std::string(m_tree.GetItemText(item)); }

HTREEITEM TreeHarness::child(HTREEITEM parent, const std::string& text) const {
  for (HTREEITEM item : children(parent)) {
    if (label(item) == text) return item;
  }
  return nullptr;
}

HTREEITEM TreeHarness::open(HTREEITEM parent, const std::vector<std::string>& path) {
  HTREEITEM item = parent;
  for (const std::string& text : path) {
    // A folder's children are listed only on expansion, so the lookup has to follow it.
    expand(item);
    item = child(item, text);
    if (item == nullptr) return nullptr;
  }
  return item;
}

std::pair<int, int> TreeHarness::images(HTREEITEM item) const {
  // No image has index -2, so a failed read cannot pass for a real one.
  std::pair<int, int> indexes{-2, -2};
  m_tree.GetItemImage(item, indexes.first, indexes.second);
  return indexes;
}

HIMAGELIST TreeHarness::imageList() const {
  return reinterpret_cast<HIMAGELIST>(m_tree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
}

int TreeHarness::imageCount() const { return ImageList_GetImageCount(imageList()); }

std::pair<IconLook, IconLook> TreeHarness::icons(HTREEITEM item) const {
  const auto [normal, selected] = images(item);
  return {imageLook(imageList(), normal), imageLook(imageList(), selected)};
}
