#include "comctl32/TreeItemStore.h"

#include <algorithm>

namespace winapi {

// The root is part of the store and not in m_live, so find does not return it and count leaves it
// out.
TreeItemStore::TreeItemStore() { m_root.expanded = true; }

TreeItemStore::~TreeItemStore() { erase(&m_root); }

TreeItem* TreeItemStore::find(const void* handle) const {
  // The handle is only compared with known addresses and not dereferenced, so a stale one may be
  // passed in.
  auto found = m_live.find(static_cast<TreeItem*>(const_cast<void*>(handle)));
  return found == m_live.end() ? nullptr : *found;
}

TreeItem* TreeItemStore::insertFirst(TreeItem* parent) {
  if (parent->firstSlot == 0) makeRoomAtFront(parent);
  return place(parent, --parent->firstSlot);
}

TreeItem* TreeItemStore::insertLast(TreeItem* parent) {
  parent->children.push_back(nullptr);
  return place(parent, parent->children.size() - 1);
}

TreeItem* TreeItemStore::insertAfter(TreeItem* parent, TreeItem* after) {
  if (!after) return insertFirst(parent);
  if (after->parent != parent || after->slot + 1 == parent->children.size()) return insertLast(parent);
  const std::size_t slot = after->slot + 1;
  parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(slot), nullptr);
  // The new slot still holds null, so renumbering starts behind it and place fills it afterwards.
  renumber(parent, slot + 1);
  return place(parent, slot);
}

TreeItem* TreeItemStore::place(TreeItem* parent, std::size_t slot) {
  auto* item = new TreeItem;
  item->parent = parent;
  item->slot = slot;
  parent->children[slot] = item;
  m_live.insert(item);
  return item;
}

void TreeItemStore::erase(TreeItem* item) {
  if (item == &m_root) {
    for (std::size_t slot = m_root.firstSlot; slot < m_root.children.size(); ++slot) destroy(m_root.children[slot]);
    releaseSlots(&m_root);
    return;
  }
  unlink(item);
  destroy(item);
}

void TreeItemStore::unlink(TreeItem* item) {
  TreeItem* parent = item->parent;
  auto& children = parent->children;
  if (item->slot == parent->firstSlot) {
    children[parent->firstSlot++] = nullptr;
    if (parent->firstSlot == children.size()) {
      releaseSlots(parent);
    } else if (parent->firstSlot > children.size() / 2) {
      compact(parent);
    }
  } else if (item->slot + 1 == children.size()) {
    children.pop_back();
    if (parent->childCount() == 0) releaseSlots(parent);
  } else {
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(item->slot));
    renumber(parent, item->slot);
  }
}

void TreeItemStore::destroy(TreeItem* item) {
  for (std::size_t slot = item->firstSlot; slot < item->children.size(); ++slot) destroy(item->children[slot]);
  forget(m_live, item);
  forget(m_expanded, item);
  delete item;
}

// A set keeps its buckets when it empties; once it holds a quarter of what they were made for it
// gets buckets for what it holds, so a folder emptied gives its memory back. Each shrink at least
// halves them, which keeps erasing O(1) per item, amortised.
void TreeItemStore::forget(std::unordered_set<TreeItem*>& items, TreeItem* item) {
  items.erase(item);
  if (items.size() * 4 < items.bucket_count()) items.rehash(0);
}

// An emptied folder's slots go with its children: a vector keeps what it held at its largest.
void TreeItemStore::releaseSlots(TreeItem* parent) {
  std::vector<TreeItem*>().swap(parent->children);
  parent->firstSlot = 0;
}

void TreeItemStore::renumber(TreeItem* parent, std::size_t fromSlot) {
  for (std::size_t slot = fromSlot; slot < parent->children.size(); ++slot) parent->children[slot]->slot = slot;
}

// Free slots before the first child, as many as there are children: inserting first repeatedly
// then costs O(1) per item, amortised.
void TreeItemStore::makeRoomAtFront(TreeItem* parent) {
  // With 10 children, 10 free slots go in front and the first child moves to slot 10; the next ten
  // insertFirst calls fill slots 9 down to 0 without moving a child. The minimum of 4 gives a
  // childless parent room as well.
  const std::size_t room = std::max<std::size_t>(parent->childCount(), 4);
  parent->children.insert(parent->children.begin(), room, nullptr);
  parent->firstSlot = room;
  renumber(parent, room);
}

// Drops the free slots once they outnumber the children; each child is moved at most once per
// doubling, so deleting from the front stays O(1) per item, amortised.
void TreeItemStore::compact(TreeItem* parent) {
  auto& children = parent->children;
  children.erase(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(parent->firstSlot));
  children.shrink_to_fit();
  parent->firstSlot = 0;
  renumber(parent, 0);
}

TreeItem* TreeItemStore::firstChild(const TreeItem* item) {
  return item->childCount() ? item->children[item->firstSlot] : nullptr;
}

TreeItem* TreeItemStore::nextSibling(const TreeItem* item) {
  const TreeItem* parent = item->parent;
  return parent && item->slot + 1 < parent->children.size() ? parent->children[item->slot + 1] : nullptr;
}

TreeItem* TreeItemStore::previousSibling(const TreeItem* item) {
  const TreeItem* parent = item->parent;
  return parent && item->slot > parent->firstSlot ? parent->children[item->slot - 1] : nullptr;
}

TreeItem* TreeItemStore::childAt(const TreeItem* parent, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= parent->childCount()) return nullptr;
  return parent->children[parent->firstSlot + static_cast<std::size_t>(row)];
}

bool TreeItemStore::isAncestor(const TreeItem* ancestor, const TreeItem* item) {
  // The walk starts at the parent, so an item does not count as its own ancestor.
  for (const TreeItem* up = item ? item->parent : nullptr; up; up = up->parent)
    if (up == ancestor) return true;
  return false;
}

void TreeItemStore::setExpanded(TreeItem* item, bool expanded) {
  item->expanded = expanded;
  if (expanded) m_expanded.insert(item);
  else m_expanded.erase(item);
}

}  // namespace winapi
