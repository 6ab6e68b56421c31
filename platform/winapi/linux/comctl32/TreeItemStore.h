// The items of one tree-view control with O(1) parent, first child, next and previous sibling and
// row, as the native control has: no step costs time proportional to the number of siblings.
#pragma once

#include "comctl32/TreeItem.h"

#include <unordered_set>

namespace winapi {

class TreeItemStore {
public:
  TreeItemStore();
  ~TreeItemStore();
  TreeItemStore(const TreeItemStore&) = delete;
  TreeItemStore& operator=(const TreeItemStore&) = delete;

  TreeItem* root() { return &m_root; }
  // The item a handle names, or null for a stale or foreign handle.
  TreeItem* find(const void* handle) const;
  std::size_t count() const { return m_live.size(); }

  // `after` null inserts first; an item that is no child of `parent` inserts last.
  TreeItem* insertFirst(TreeItem* parent);
  TreeItem* insertLast(TreeItem* parent);
  TreeItem* insertAfter(TreeItem* parent, TreeItem* after);
  // The item and all its descendants; the root's children for the root.
  void erase(TreeItem* item);

  static TreeItem* firstChild(const TreeItem* item);
  static TreeItem* nextSibling(const TreeItem* item);
  static TreeItem* previousSibling(const TreeItem* item);
  static TreeItem* childAt(const TreeItem* parent, int row);
  static bool isAncestor(const TreeItem* ancestor, const TreeItem* item);

  // Expanded items, so a view that forgot them can be told again.
  const std::unordered_set<TreeItem*>& expandedItems() const { return m_expanded; }
  void setExpanded(TreeItem* item, bool expanded);

private:
  TreeItem* place(TreeItem* parent, std::size_t slot);
  void unlink(TreeItem* item);
  void destroy(TreeItem* item);
  static void forget(std::unordered_set<TreeItem*>& items, TreeItem* item);
  static void releaseSlots(TreeItem* parent);
  static void renumber(TreeItem* parent, std::size_t fromSlot);
  static void makeRoomAtFront(TreeItem* parent);
  static void compact(TreeItem* parent);

  TreeItem m_root;
  std::unordered_set<TreeItem*> m_live;
  std::unordered_set<TreeItem*> m_expanded;
};

}  // namespace winapi
