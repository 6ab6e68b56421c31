// One item of the tree-view control: what TVITEM describes, plus its place among its siblings.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winapi {

struct TreeItem {
  TreeItem* parent = nullptr;  // null only for the invisible root above the top-level items
  // Children live in slots [firstSlot, children.size()); deleting the first child only moves
  // firstSlot, so emptying a folder from the front costs O(1) per child.
  std::vector<TreeItem*> children;
  std::size_t firstSlot = 0;
  std::size_t slot = 0;  // this item's index in parent->children

  std::string text;  // bytes, exactly as given
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;  // TVIS_ bits other than expansion
  LPARAM param = 0;
  bool claimsChildren = false;  // cChildren = 1: an expand button without children
  bool expanded = false;

  std::size_t childCount() const { return children.size() - firstSlot; }
  int row() const { return static_cast<int>(slot - parent->firstSlot); }
};

}  // namespace winapi
