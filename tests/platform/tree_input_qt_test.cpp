// The tree-view control under the mouse and the keyboard (Linux-only: drives the Qt widget).
#include "TreeDialog.h"
#include "UserInput.h"
#include "user32/Window.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

namespace {

using velmora::test::settle;

class TreeInput : public TreeDialogTest {
protected:
  void SetUp() override {
    TreeDialogTest::SetUp();
    ShowWindow(m_dialog, SW_SHOW);
    m_view = qobject_cast<QTreeView*>(winapi::Window::fromHandle(m_tree)->widget());
    ASSERT_NE(m_view, nullptr);
    m_folder = insert(TVI_ROOT, "folder");
    insert(m_folder, "");  // a placeholder gives the folder its button
    m_file = insert(TVI_ROOT, "file");
    settle();
    m_view->setFocus();
  }

  QPoint centerOf(HTREEITEM item) const {
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item);
    EXPECT_TRUE(SendMessageA(m_tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) - m_view->viewport()->pos();
  }
  // As a window system delivers it: press, release, double click, release.
  void doubleClick(HTREEITEM item) {
    const QPoint point = centerOf(item);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, point);
    settle();
  }
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(m_view, static_cast<Qt::Key>(key), modifiers);
    settle();
  }
  std::vector<TreeNotification> notificationsOf(UINT code) const {
    std::vector<TreeNotification> found;
    for (const TreeNotification& n : m_notifications)
      if (n.code == code) found.push_back(n);
    return found;
  }

  QTreeView* m_view = nullptr;
  HTREEITEM m_folder = nullptr;
  HTREEITEM m_file = nullptr;
};

TEST_F(TreeInput, ClickingAnItemMovesTheCaretByMouse) {
  QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(m_file));
  settle();
  EXPECT_EQ(caret(), m_file);
  const auto changes = notificationsOf(TVN_SELCHANGEDA);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].newItem, m_file);
  EXPECT_EQ(changes[0].action, static_cast<UINT>(TVC_BYMOUSE));
}

TEST_F(TreeInput, DoubleClickExpandsAndCollapsesWithTheStateInTheNotification) {
  doubleClick(m_folder);
  doubleClick(m_folder);
  const auto expansions = notificationsOf(TVN_ITEMEXPANDEDA);
  ASSERT_EQ(expansions.size(), 2u);
  EXPECT_EQ(expansions[0].newItem, m_folder);
  EXPECT_NE(expansions[0].newState & TVIS_EXPANDED, 0u);
  EXPECT_EQ(expansions[1].newState & TVIS_EXPANDED, 0u);
}

TEST_F(TreeInput, KeysMoveTheCaretAndExpandAndCollapse) {
  select(m_folder);
  m_notifications.clear();
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool expanded;
  };
  const Step steps[] = {
      {Qt::Key_Right, Qt::NoModifier, true},  {Qt::Key_Left, Qt::NoModifier, false},
      {Qt::Key_Plus, Qt::KeypadModifier, true}, {Qt::Key_Minus, Qt::KeypadModifier, false},
      {Qt::Key_Plus, Qt::NoModifier, true},    {Qt::Key_Minus, Qt::NoModifier, false},
  };
  for (const Step& step : steps) {
    m_notifications.clear();
    press(step.key, step.modifiers);
    const auto expansions = notificationsOf(TVN_ITEMEXPANDEDA);
    ASSERT_EQ(expansions.size(), 1u) << step.key;
    EXPECT_EQ((expansions[0].newState & TVIS_EXPANDED) != 0, step.expanded) << step.key;
    EXPECT_EQ((state(m_folder) & TVIS_EXPANDED) != 0, step.expanded) << step.key;
  }

  m_notifications.clear();
  press(Qt::Key_Down);
  EXPECT_EQ(caret(), m_file);
  const auto changes = notificationsOf(TVN_SELCHANGEDA);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].oldItem, m_folder);
  EXPECT_EQ(changes[0].action, static_cast<UINT>(TVC_BYKEYBOARD));
}

// Deep down the caret's label stays in view sideways on every move, whole labels are shown, and
// Right and Left never leave the caret's branch.
TEST_F(TreeInput, ADeepBranchScrollsSidewaysAndKeepsTheCaretInView) {
  constexpr int kDepth = 25;
  std::vector<HTREEITEM> branch{m_folder};
  for (int level = 1; level <= kDepth; ++level) {
    HTREEITEM item = insert(branch.back(), "level " + std::to_string(level) + " with a rather long folder name", TVI_FIRST);
    if (level < kDepth) insert(item, "");
    branch.push_back(item);
  }
  settle();
  auto expectCaretInView = [&](HTREEITEM expected) {
    ASSERT_EQ(caret(), expected);
    const QModelIndex current = m_view->currentIndex();
    const QRect rect = m_view->visualRect(current);
    EXPECT_GE(rect.left(), 0);
    EXPECT_LE(rect.left() + m_view->sizeHintForIndex(current).width(), m_view->viewport()->width());
    EXPECT_GE(m_view->columnWidth(0), rect.left() + m_view->horizontalScrollBar()->value() + m_view->sizeHintForIndex(current).width());
  };
  select(m_folder);
  for (std::size_t step = 1; step < branch.size(); ++step) {
    press(Qt::Key_Right);  // expands
    press(Qt::Key_Right);  // onto the first child
    SCOPED_TRACE(step);
    expectCaretInView(branch[step]);
  }
  EXPECT_GT(m_view->horizontalScrollBar()->maximum(), 0);
  press(Qt::Key_Right);  // the last level has no children: nothing moves
  expectCaretInView(branch.back());
  for (std::size_t step = branch.size() - 1; step > 0; --step) {
    if (state(branch[step]) & TVIS_EXPANDED) press(Qt::Key_Left);  // an open item collapses first
    press(Qt::Key_Left);  // then the caret goes to the parent
    SCOPED_TRACE(step);
    expectCaretInView(branch[step - 1]);
  }
  EXPECT_EQ(m_view->horizontalScrollBar()->value(), 0);
}

TEST_F(TreeInput, AsteriskDoesNotExpandEverything) {
  select(m_folder);
  m_notifications.clear();
  press(Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_TRUE(notificationsOf(TVN_ITEMEXPANDEDA).empty());
  EXPECT_EQ(state(m_folder) & TVIS_EXPANDED, 0u);
}

// The folder tree fills a large folder without drawing: the view paints again, with every item
// that came meanwhile, once drawing is back on.
TEST_F(TreeInput, ItemsInsertedWhileRedrawIsOffShowOnceItIsOn) {
  SendMessageA(m_tree, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(m_view->updatesEnabled());
  HTREEITEM later = insert(TVI_ROOT, "later");
  SendMessageA(m_tree, WM_SETREDRAW, TRUE, 0);
  settle();
  EXPECT_TRUE(m_view->updatesEnabled());
  EXPECT_EQ(m_view->model()->rowCount(), 3);
  EXPECT_TRUE(m_view->viewport()->rect().contains(centerOf(later)));
}

// What the folder tree does: replace the placeholder inside the notification, or put it back.
TEST_F(TreeInput, HandlerMayRebuildTheChildrenOfTheItemThatExpanded) {
  m_onNotify = [this](const NMTREEVIEWA& notification) {
    if (notification.hdr.code != TVN_ITEMEXPANDEDA) return;
    HTREEITEM item = notification.itemNew.hItem;
    while (HTREEITEM child = next(item, TVGN_CHILD)) remove(child);
    if (notification.itemNew.state & TVIS_EXPANDED) {
      for (const char* name : {"one", "two", "three"}) insert(item, name);
    } else {
      insert(item, "");
    }
  };
  select(m_folder);
  press(Qt::Key_Right);
  EXPECT_EQ(childTexts(m_folder), (Texts{"one", "two", "three"}));
  EXPECT_NE(state(m_folder) & TVIS_EXPANDED, 0u);
  EXPECT_TRUE(m_view->isExpanded(m_view->currentIndex()));
  EXPECT_EQ(m_view->model()->rowCount(m_view->currentIndex()), 3);

  press(Qt::Key_Down);  // onto "one"
  EXPECT_EQ(text(caret()), "one");
  m_notifications.clear();
  doubleClick(m_folder);
  // The caret leaves the hidden child for the folder before the folder reports its collapse.
  ASSERT_GE(m_notifications.size(), 2u);
  EXPECT_EQ(caret(), m_folder);
  EXPECT_EQ(childTexts(m_folder), Texts{""});
  EXPECT_EQ(notificationsOf(TVN_ITEMEXPANDEDA).size(), 1u);
  EXPECT_EQ(m_notifications.back().code, TVN_ITEMEXPANDEDA);
}

}  // namespace
