// The tree-view control through its messages, as the class library drives it.
#include "TreeDialog.h"
#include "UnderWine.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace {

using TreeControl = TreeDialogTest;

// The list grows as a; a b; c a b; c a d b; and TVI_SORT then puts "e" at the end, where it
// belongs because no present text sorts after it.
TEST_F(TreeControl, InsertsFirstLastAndAfterAnItem) {
  HTREEITEM a = insert(TVI_ROOT, "a");
  insert(TVI_ROOT, "b");
  insert(TVI_ROOT, "c", TVI_FIRST);
  insert(TVI_ROOT, "d", a);
  insert(TVI_ROOT, "e", TVI_SORT);
  EXPECT_EQ(childTexts(TVI_ROOT), (Texts{"c", "a", "d", "b", "e"}));
  // A null parent must stand for the root just as TVI_ROOT does.
  EXPECT_EQ(childTexts(nullptr), childTexts(TVI_ROOT));
  EXPECT_EQ(count(), 5);
}

// Builds two roots, the first with two children, and asks for each link in turn. An item at the
// top level reports a null parent, not TVI_ROOT, and TVGN_ROOT needs no item to start from.
TEST_F(TreeControl, NavigatesParentsChildrenAndSiblingsWithNullAtTheEnds) {
  HTREEITEM drives = insert(TVI_ROOT, "Drives");
  HTREEITEM desktop = insert(TVI_ROOT, "Desktop");
  HTREEITEM first = insert(drives, "/");
  HTREEITEM second = insert(drives, "/home/");

  EXPECT_EQ(next(nullptr, TVGN_ROOT), drives);
  EXPECT_EQ(next(drives, TVGN_NEXT), desktop);
  EXPECT_EQ(next(desktop, TVGN_NEXT), nullptr);
  EXPECT_EQ(next(desktop, TVGN_PREVIOUS), drives);
  EXPECT_EQ(next(drives, TVGN_PREVIOUS), nullptr);
  EXPECT_EQ(next(drives, TVGN_CHILD), first);
  EXPECT_EQ(next(first, TVGN_NEXT), second);
  EXPECT_EQ(next(second, TVGN_PARENT), drives);
  EXPECT_EQ(next(drives, TVGN_PARENT), nullptr);
  EXPECT_EQ(next(desktop, TVGN_CHILD), nullptr);
  EXPECT_EQ(next(first, TVGN_CHILD), nullptr);
}

TEST_F(TreeControl, DeletingAnItemTakesItsSubtreeAndTheRootTakesEverything) {
  HTREEITEM folder = insert(TVI_ROOT, "folder");
  HTREEITEM child = insert(folder, "child");
  insert(child, "grandchild");
  insert(folder, "second child");
  HTREEITEM after = insert(TVI_ROOT, "after");
  ASSERT_EQ(count(), 5);

  // Four of the five items go with one call: the folder, its two children and the grandchild. Only
  // "after" stays, and it must become the first root with no previous sibling.
  EXPECT_TRUE(remove(folder));
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(next(nullptr, TVGN_ROOT), after);
  EXPECT_EQ(next(after, TVGN_PREVIOUS), nullptr);
  // The handle of a deleted descendant is used on purpose: the control has to refuse it, both for
  // reading and for deleting.
  EXPECT_EQ(text(child), "<none>");
  EXPECT_FALSE(remove(child));

  // Gives the remaining root a child, so that deleting TVI_ROOT has a nested tree to clear.
  insert(after, "under after");
  EXPECT_TRUE(remove(TVI_ROOT));
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(next(nullptr, TVGN_ROOT), nullptr);
}

TEST_F(TreeControl, ItemFieldsReadBackAsStoredWithTextInBytes) {
  HTREEITEM item = insert(TVI_ROOT, "caf\xe9 \xff.avi");
  TVITEMA set{};
  set.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_HANDLE;
  set.hItem = item;
  set.iImage = 4;
  set.iSelectedImage = 5;
  set.lParam = 77;
  ASSERT_TRUE(SendMessageA(m_tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&set)));

  // Six bytes are too few for the ten-byte text, which forces a cut: five bytes of text, "caf\xe9
  // ", and the closing NUL.
  char buffer[6];
  TVITEMA get{};
  get.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  get.hItem = item;
  get.pszText = buffer;
  get.cchTextMax = sizeof buffer;
  ASSERT_TRUE(SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(get.iImage, 4);
  EXPECT_EQ(get.iSelectedImage, 5);
  EXPECT_EQ(get.lParam, 77);
  EXPECT_EQ(get.cChildren, 0);
  EXPECT_EQ(text(item), "caf\xe9 \xff.avi");

  // The child count is not stored by the test but follows from the tree: 0 before this insertion,
  // 1 after it. The request is reused with only its mask changed, so the buffer keeps the cut text
  // for the check below.
  insert(item, "");
  get.mask = TVIF_CHILDREN;
  SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
  EXPECT_EQ(get.cChildren, 1);

  // Looks for the NUL within the six bytes only, because a string comparison would read on past a
  // buffer that has none.
  VELMORA_WINE_DIFFERS(std::memchr(buffer, '\0', sizeof buffer) == nullptr,
                       "TVM_GETITEM cuts a long text without ending it with a NUL");
  EXPECT_STREQ(buffer, "caf\xe9 ");  // cut to the buffer, in bytes
}

TEST_F(TreeControl, InsertionTakesOnlyTheFieldsItsMaskNames) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>("");
  // Both image fields hold 9 but the mask names only the text, so they must be ignored and read
  // back as 0.
  insert.item.iImage = 9;
  insert.item.iSelectedImage = 9;
  auto item = reinterpret_cast<HTREEITEM>(SendMessageA(m_tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  TVITEMA get{};
  get.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  get.hItem = item;
  ASSERT_TRUE(SendMessageA(m_tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(get.iImage, 0);
  EXPECT_EQ(get.iSelectedImage, 0);
}

TEST_F(TreeControl, SelectingByMessageNotifiesBeforeAndAfter) {
  HTREEITEM a = insert(TVI_ROOT, "a");
  HTREEITEM b = insert(TVI_ROOT, "b");
  ASSERT_TRUE(select(a));
  ASSERT_TRUE(select(b));
  EXPECT_EQ(caret(), b);
  EXPECT_NE(state(b) & TVIS_SELECTED, 0u);
  EXPECT_EQ(state(a) & TVIS_SELECTED, 0u);
  // Each of the two selections tells twice, before and after, which makes four. Entries 2 and 3
  // therefore belong to the move from a to b.
  ASSERT_EQ(m_notifications.size(), 4u);
  EXPECT_EQ(m_notifications[2].code, TVN_SELCHANGINGA);
  EXPECT_EQ(m_notifications[3].code, TVN_SELCHANGEDA);
  EXPECT_EQ(m_notifications[3].oldItem, a);
  EXPECT_EQ(m_notifications[3].newItem, b);
  EXPECT_EQ(m_notifications[3].action, static_cast<UINT>(TVC_UNKNOWN));

  m_notifications.clear();
  EXPECT_TRUE(select(b));  // already there: nothing to tell
  EXPECT_TRUE(m_notifications.empty());
}

// Each case builds the same tree, selects one item, deletes it and looks where the caret went.
// Deleting "2" gives "3"; deleting "3", which has no next sibling, gives "2"; deleting "1" when it
// is alone gives the parent. The same order holds among roots: deleting the parent gives "root 2",
// and deleting "root 2" gives the parent.
TEST_F(TreeControl, DeletingTheCaretMovesItToTheNextThenPreviousSiblingThenParent) {
  struct Case {
    const char* name;
    int deleted;    // index into the items below
    int expected;   // index, or -1 for no caret
    int underWine;  // where Wine puts the caret instead, or the same
  };
  // items: 0 parent, 1..3 its children; 4 a second root.
  const Case cases[] = {
      {"middle child", 2, 3, 3}, {"last child", 3, 2, 0}, {"only child left", 1, 0, 0},
      {"the parent", 0, 4, 4},   {"last root", 4, 0, 0},
  };
  const bool wine = velmora::test::runningUnderWine();
  // Gathers the differing cases into one answer, reported after the loop; a single caret in
  // another place turns it false for good.
  bool wineMovedToParent = true;
  for (const Case& c : cases) {
    // Each case starts from an empty tree, so no handle of an earlier case is used again.
    remove(TVI_ROOT);
    HTREEITEM parent = insert(TVI_ROOT, "parent");
    std::vector<HTREEITEM> items{parent, insert(parent, "1"), insert(parent, "2"), insert(parent, "3"),
                                 insert(TVI_ROOT, "root 2")};
    // The siblings go before anything is selected, so that the caret is moved by the deletion
    // under test and not by these.
    if (std::string(c.name) == "only child left") {
      remove(items[2]);
      remove(items[3]);
    }
    select(items[static_cast<std::size_t>(c.deleted)]);
    // Drops what the selection itself told; whatever is in the list below comes from the deletion.
    m_notifications.clear();
    remove(items[static_cast<std::size_t>(c.deleted)]);
    // Where Wine is known to differ, only its own caret position is recorded and the remaining
    // checks of the case are skipped.
    if (wine && c.underWine != c.expected) {
      wineMovedToParent = wineMovedToParent && caret() == items[static_cast<std::size_t>(c.underWine)];
      continue;
    }
    const HTREEITEM expected = c.expected < 0 ? nullptr : items[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(caret(), expected) << c.name;
    // The list must hold something before back() may be called on it.
    ASSERT_FALSE(m_notifications.empty()) << c.name;
    EXPECT_EQ(m_notifications.back().code, TVN_SELCHANGEDA) << c.name;
    EXPECT_EQ(m_notifications.back().newItem, expected) << c.name;
  }
  VELMORA_WINE_DIFFERS(wineMovedToParent,
                       "deleting the caret when it is the last child moves it to the parent, not the previous sibling");
}

// Only an item's first expansion by message is told, before and after; later ones and every
// collapse by message are silent.
TEST_F(TreeControl, OnlyTheFirstExpansionByMessageIsNotifiedAndCollapsingPullsTheCaretUp) {
  HTREEITEM folder = insert(TVI_ROOT, "folder");
  HTREEITEM child = insert(folder, "child");
  expand(folder, TVE_EXPAND);
  EXPECT_NE(state(folder) & TVIS_EXPANDED, 0u);
  EXPECT_NE(state(folder) & TVIS_EXPANDEDONCE, 0u);
  ASSERT_EQ(m_notifications.size(), 2u);
  EXPECT_EQ(m_notifications[0].code, TVN_ITEMEXPANDINGA);
  EXPECT_EQ(m_notifications[1].code, TVN_ITEMEXPANDEDA);

  // The caret has to be on a child that the collapse hides, or there would be no reason for it to
  // move.
  select(child);
  m_notifications.clear();
  expand(folder, TVE_COLLAPSE);
  EXPECT_EQ(state(folder) & TVIS_EXPANDED, 0u);
  EXPECT_EQ(caret(), folder);
  // A copy is kept because the list is cleared for the next step, while the checks on the collapse
  // come last.
  const std::vector<TreeNotification> onCollapse = m_notifications;

  m_notifications.clear();
  // The item is collapsed, so the toggle expands it a second time. TVIS_EXPANDEDONCE is already
  // set by then, and nothing may be told.
  expand(folder, TVE_TOGGLE);
  EXPECT_NE(state(folder) & TVIS_EXPANDED, 0u);
  EXPECT_TRUE(m_notifications.empty());

  VELMORA_WINE_DIFFERS(std::none_of(onCollapse.begin(), onCollapse.end(),
                                    [](const TreeNotification& n) {
                                      return n.code == TVN_SELCHANGINGA || n.code == TVN_SELCHANGEDA;
                                    }),
                       "collapsing over the caret moves it without TVN_SELCHANGING and TVN_SELCHANGED");
  // Exactly two entries means that the caret's move was told, before and after, and the collapse
  // itself was not.
  ASSERT_EQ(onCollapse.size(), 2u);
  EXPECT_EQ(onCollapse[1].code, TVN_SELCHANGEDA);
  EXPECT_EQ(onCollapse[1].newItem, folder);
}

TEST_F(TreeControl, ImageListIsAttachedAndReplaced) {
  HIMAGELIST first = ImageList_Create(16, 16, ILC_COLOR24, 50, 50);
  HIMAGELIST second = ImageList_Create(16, 16, ILC_COLOR24, 50, 50);
  // TVM_SETIMAGELIST hands back the list that was attached before, so each call also shows what
  // the previous one left: null at first, then the same list when it is attached twice.
  const auto attach = [&](HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessageA(m_tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list)));
  };
  EXPECT_EQ(attach(first), nullptr);
  EXPECT_EQ(attach(first), first);
  EXPECT_EQ(attach(second), first);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(m_tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), second);
  // The control is detached from its list before the lists are destroyed; a tree view does not
  // destroy them itself, so that is left to the test.
  EXPECT_EQ(attach(nullptr), second);
  ImageList_Destroy(first);
  ImageList_Destroy(second);
}

}  // namespace
