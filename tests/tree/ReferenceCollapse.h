// A copy of a folder tree's items and image list, and the collapse applied to it one icon at a
// time, each removal followed by a walk that lowers the indexes above it: the plain algorithm the
// control's one-pass collapse must agree with.
#pragma once

#include <afxcmn.h>

#include <cstddef>
#include <string>
#include <vector>

#include "IconLook.h"

struct ModelItem {
  std::string label;
  int normal = 0;
  int selected = 0;
  std::vector<ModelItem> children;
  bool operator==(const ModelItem&) const = default;
};

struct TreeModel {
  std::vector<ModelItem> roots;        // "Drives", then the desktop root
  std::vector<IconLook> images;  // what the icon at each index shows
  bool operator==(const TreeModel&) const = default;
};

TreeModel snapshotTree(const CTreeCtrl& tree, HIMAGELIST images);
// Child positions from the roots down to item.
std::vector<std::size_t> positionInTree(const CTreeCtrl& tree, HTREEITEM item);
// What collapsing the item at this position does, one removal at a time.
void collapseOneAtATime(TreeModel& model, const std::vector<std::size_t>& position);
