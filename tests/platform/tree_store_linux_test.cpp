// The tree-view control's item store on its own (Linux-only: it is our implementation's core).
#include "comctl32/TreeItemStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using winapi::TreeItem;
using winapi::TreeItemStore;

// Walks the children both ways and checks that rows and links agree.
std::vector<TreeItem*> childrenOf(TreeItem* parent) {
  // The checks use EXPECT, so a broken link is reported and the walk still goes on to return the
  // list for the caller to compare. An empty parent gives an empty vector.
  std::vector<TreeItem*> forward;
  for (TreeItem* child = TreeItemStore::firstChild(parent); child; child = TreeItemStore::nextSibling(child)) {
    EXPECT_EQ(child->parent, parent);
    // Before the push, forward.size() is the number of siblings already passed, which is the
    // zero-based row: the third child must answer 2, and childAt must lead from that row back to
    // the same item.
    EXPECT_EQ(child->row(), static_cast<int>(forward.size()));
    EXPECT_EQ(TreeItemStore::childAt(parent, child->row()), child);
    forward.push_back(child);
  }
  // The way back starts at the last item found and prepends, so both vectors end up in row order;
  // a previous link that disagrees with the next links makes them differ.
  std::vector<TreeItem*> backward;
  TreeItem* last = forward.empty() ? nullptr : forward.back();
  for (TreeItem* child = last; child; child = TreeItemStore::previousSibling(child))
    backward.insert(backward.begin(), child);
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward.size(), parent->childCount());
  return forward;
}

TEST(TreeItemStore, InsertsFirstLastAndAfterInTheirPlaces) {
  TreeItemStore store;
  TreeItem* root = store.root();
  TreeItem* a = store.insertLast(root);
  TreeItem* b = store.insertLast(root);
  TreeItem* c = store.insertFirst(root);
  // The order grows as a b, then c a b, then c a d b: an insertion in the middle has to shift the
  // rows of what follows.
  TreeItem* d = store.insertAfter(root, a);
  TreeItem* e = store.insertAfter(root, b);
  // A null predecessor means the front, so f lands before c.
  TreeItem* f = store.insertAfter(root, nullptr);
  EXPECT_EQ(childrenOf(root), (std::vector<TreeItem*>{f, c, a, d, b, e}));
  EXPECT_EQ(store.count(), 6u);
}

TEST(TreeItemStore, StaysConsistentThroughManyInsertionsAndDeletionsAtEitherEnd) {
  TreeItemStore store;
  TreeItem* root = store.root();
  std::vector<TreeItem*> expected;
  for (int i = 0; i < 300; ++i) {
    // The vector mirrors the store: 100 items go in at the front and 200 at the back, interleaved.
    if (i % 3 == 0) expected.insert(expected.begin(), store.insertFirst(root));
    else expected.push_back(store.insertLast(root));
  }
  ASSERT_EQ(childrenOf(root), expected);
  for (int i = 0; i < 200; ++i) {
    // In every four deletions one takes the last item, one the middle and two the first. With 300
    // items the first victims are rows 299, 149 and 0.
    const std::size_t victim = i % 4 == 0 ? expected.size() - 1 : (i % 4 == 1 ? expected.size() / 2 : 0);
    // The store goes first, because the handle is read from the vector entry that the next line
    // removes.
    store.erase(expected[victim]);
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(victim));
    if (i % 25 == 0) {
      ASSERT_EQ(childrenOf(root), expected) << "after " << i << " deletions";
    }
  }
  EXPECT_EQ(childrenOf(root), expected);
  EXPECT_EQ(store.count(), expected.size());
}

TEST(TreeItemStore, ErasingAnItemTakesItsSubtreeAndForgetsTheirHandles) {
  TreeItemStore store;
  TreeItem* folder = store.insertLast(store.root());
  TreeItem* sibling = store.insertLast(store.root());
  TreeItem* child = store.insertLast(folder);
  TreeItem* grandchild = store.insertLast(child);
  store.setExpanded(child, true);

  store.erase(folder);
  EXPECT_EQ(store.count(), 1u);
  // These pointers now serve only as values to look up; none may be dereferenced after the erase.
  for (TreeItem* gone : {folder, child, grandchild}) EXPECT_EQ(store.find(gone), nullptr);
  EXPECT_EQ(store.find(sibling), sibling);
  EXPECT_TRUE(store.expandedItems().empty());
  EXPECT_EQ(childrenOf(store.root()), std::vector<TreeItem*>{sibling});

  // Erasing the root empties the store but leaves the root itself usable; count() never included
  // it.
  store.erase(store.root());
  EXPECT_EQ(store.count(), 0u);
  EXPECT_EQ(TreeItemStore::firstChild(store.root()), nullptr);
}

// A large folder emptied gives its memory back; whichever way it was emptied, it fills again in
// order and every handle of the new items, and of the items kept elsewhere, is still found.
TEST(TreeItemStore, AFolderEmptiedAnyWayFillsAgainWithEveryHandleFound) {
  constexpr int kChildren = 5000;
  struct Case {
    const char* how;
    void (*empty)(TreeItemStore& store, TreeItem* folder, const std::vector<TreeItem*>& children);
  };
  const Case cases[] = {
      {"from the first", [](TreeItemStore& store, TreeItem*, const std::vector<TreeItem*>& children) {
         for (TreeItem* child : children) store.erase(child);
       }},
      {"from the last", [](TreeItemStore& store, TreeItem*, const std::vector<TreeItem*>& children) {
         for (auto child = children.rbegin(); child != children.rend(); ++child) store.erase(*child);
       }},
      {"with the folder", [](TreeItemStore& store, TreeItem* folder, const std::vector<TreeItem*>&) {
         store.erase(folder);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TreeItemStore store;
    TreeItem* kept = store.insertLast(store.root());
    TreeItem* folder = store.insertLast(store.root());
    std::vector<TreeItem*> children;
    for (int i = 0; i < kChildren; ++i) children.push_back(store.insertLast(folder));
    c.empty(store, folder, children);
    // Only the third case loses the folder itself and needs a new one; the other two refill the
    // one they emptied.
    if (store.find(folder) == nullptr) folder = store.insertLast(store.root());

    ASSERT_EQ(TreeItemStore::firstChild(folder), nullptr);
    EXPECT_EQ(store.find(kept), kept);
    std::vector<TreeItem*> refilled{store.insertLast(folder)};
    // One item is added, then one before it and one after the last, so all three ways of inserting
    // meet the emptied folder.
    refilled.insert(refilled.begin(), store.insertFirst(folder));
    refilled.push_back(store.insertAfter(folder, refilled.back()));
    EXPECT_EQ(childrenOf(folder), refilled);
    for (TreeItem* item : refilled) EXPECT_EQ(store.find(item), item);
    // The 2 are kept and folder; with three new children the count is 5.
    EXPECT_EQ(store.count(), 2u + refilled.size());
  }
}

TEST(TreeItemStore, TellsAncestorsFromOtherItems) {
  TreeItemStore store;
  TreeItem* top = store.insertLast(store.root());
  TreeItem* middle = store.insertLast(top);
  TreeItem* leaf = store.insertLast(middle);
  TreeItem* other = store.insertLast(store.root());
  EXPECT_TRUE(TreeItemStore::isAncestor(top, leaf));
  EXPECT_TRUE(TreeItemStore::isAncestor(store.root(), leaf));
  // The relation is strict: an item is not its own ancestor, and a null item has none.
  EXPECT_FALSE(TreeItemStore::isAncestor(leaf, leaf));
  EXPECT_FALSE(TreeItemStore::isAncestor(other, leaf));
  EXPECT_FALSE(TreeItemStore::isAncestor(top, nullptr));
}

}  // namespace
