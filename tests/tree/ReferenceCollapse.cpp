/*
 * Copies a live tree control into plain nested values and collapses one item in that copy, giving
 * a result to compare with the control's own. snapshotTree copies the items and image looks,
 * positionInTree turns a handle into child positions, and collapseOneAtATime follows those
 * positions in the copy. Take the snapshot before the control collapses, since that deletes the
 * items and images it reads.
 */
#include "ReferenceCollapse.h"

namespace {

ModelItem snapshotItem(const CTreeCtrl& tree, HTREEITEM item) {
  ModelItem model;
  model.label = std::string(tree.GetItemText(item));
  tree.GetItemImage(item, model.normal, model.selected);
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    model.children.push_back(snapshotItem(tree, child));
  }
  return model;
}

// With 5 removed, an item showing 7 then shows 6; the root passed in keeps its own indexes.
void shiftBelow(ModelItem& root, int removed) {
  for (ModelItem& child : root.children) {
    if (child.normal > removed) --child.normal;
    if (child.selected > removed) --child.selected;
    shiftBelow(child, removed);
  }
}

void removeImage(TreeModel& model, int index) {
  if (index < static_cast<int>(model.images.size())) model.images.erase(model.images.begin() + index);
  for (ModelItem& root : model.roots) shiftBelow(root, index);
}

void removeChildren(TreeModel& model, ModelItem& item) {
  while (!item.children.empty()) {
    ModelItem& child = item.children.front();
    if (!child.children.empty()) removeChildren(model, child);
    // Read only now, because removing the descendants' images may have lowered this child's
    // indexes.
    const int normal = child.normal;
    const int selected = child.selected;
    // Index 0 is the shared blank image and stays, and equal indexes are removed once. With normal
    // 5 and selected 6, taking out 6 first leaves 5 valid.
    if (selected > 0 && selected != normal) removeImage(model, selected);
    if (normal > 0) removeImage(model, normal);
    item.children.erase(item.children.begin());
  }
}

}  // namespace

TreeModel snapshotTree(const CTreeCtrl& tree, HIMAGELIST images) {
  TreeModel model;
  for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
    model.roots.push_back(snapshotItem(tree, root));
  }
  for (int index = 0; index < ImageList_GetImageCount(images); ++index) {
    model.images.push_back(imageLook(images, index));
  }
  return model;
}

std::vector<std::size_t> positionInTree(const CTreeCtrl& tree, HTREEITEM item) {
  std::vector<std::size_t> position;
  for (; item != nullptr; item = tree.GetParentItem(item)) {
    std::size_t before = 0;
    for (HTREEITEM sibling = tree.GetPrevSiblingItem(item); sibling != nullptr;
         sibling = tree.GetPrevSiblingItem(sibling)) {
      ++before;
    }
    position.insert(position.begin(), before);
  }
  return position;
}

void collapseOneAtATime(TreeModel& model, const std::vector<std::size_t>& position) {
  // at() throws on an empty position, which positionInTree gives for a null item.
  ModelItem* item = &model.roots.at(position.at(0));
  for (std::size_t level = 1; level < position.size(); ++level) item = &item->children.at(position[level]);
  removeChildren(model, *item);
  // Matches the blank placeholder, with image 0, that the control inserts after a collapse.
  item->children.push_back(ModelItem{});
}
