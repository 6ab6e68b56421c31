// What a screen reader hears of the tree-view control's items, through Qt's accessibility
// interfaces (Linux-only): each item's level, and for a file on the caret the state of the
// window's disabled check box, which Tab never reaches.
#include "TreeDialog.h"
#include "UserInput.h"
#include "user32/Window.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace {

using velmora::test::settle;

constexpr int kHaveTagId = 1011;
constexpr int kOtherId = 1012;

class TreeSpoken : public TreeDialogTest {
protected:
  int dialogTemplate() const override { return 301; }

  // Desktop > clips > deep.avi, and Desktop > movie.avi, all in view.
  void SetUp() override {
    TreeDialogTest::SetUp();
    ShowWindow(m_dialog, SW_SHOW);
    m_desktop = insert(TVI_ROOT, "Desktop");
    m_clips = insert(m_desktop, "clips");
    m_deep = insert(m_clips, "deep.avi");
    m_movie = insert(m_desktop, "movie.avi");
    expand(m_desktop, TVE_EXPAND);
    expand(m_clips, TVE_EXPAND);
    settle();
  }

  void check(int id, bool checked) {
    SendMessageA(GetDlgItem(m_dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  // The description of the item named name, as the tree's accessible interface gives it.
  std::string descriptionOf(const std::string& name) const {
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(winapi::Window::fromHandle(m_tree)->widget());
    for (int i = 0; tree && i < tree->childCount(); ++i) {
      QAccessibleInterface* cell = tree->child(i);
      if (cell && cell->text(QAccessible::Name) == QString::fromStdString(name))
        return cell->text(QAccessible::Description).toStdString();
    }
    return "<no item " + name + ">";
  }

  HTREEITEM itemNamed(const std::string& name) const {
    for (HTREEITEM item : {m_desktop, m_clips, m_deep, m_movie})
      if (text(item) == name) return item;
    return nullptr;
  }

  HTREEITEM m_desktop = nullptr;
  HTREEITEM m_clips = nullptr;
  HTREEITEM m_deep = nullptr;
  HTREEITEM m_movie = nullptr;
};

TEST_F(TreeSpoken, EachItemSaysItsLevelCountedFromOneAtTheTop) {
  EXPECT_EQ(descriptionOf("Desktop"), "tree level 1");
  EXPECT_EQ(descriptionOf("clips"), "tree level 2");
  EXPECT_EQ(descriptionOf("deep.avi"), "tree level 3");
  EXPECT_EQ(descriptionOf("movie.avi"), "tree level 2");
}

// What the form shows is the file's: a folder on the caret, or a file elsewhere, does not say it.
TEST_F(TreeSpoken, AFileOnTheCaretSaysWhatTheDisabledCheckBoxShowsAsItChanges) {
  struct Case {
    const char* name;
    const char* caret;
    bool haveTag;
    const char* movie;
    const char* deep;
    const char* clips;
  };
  const Case cases[] = {
      {"file, checked", "movie.avi", true, "tree level 2. Have Tag checked", "tree level 3", "tree level 2"},
      {"file, not checked", "movie.avi", false, "tree level 2. Have Tag not checked", "tree level 3",
       "tree level 2"},
      {"deeper file", "deep.avi", true, "tree level 2", "tree level 3. Have Tag checked", "tree level 2"},
      {"folder", "clips", true, "tree level 2", "tree level 3", "tree level 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(select(itemNamed(c.caret)));
    check(kHaveTagId, c.haveTag);
    check(kOtherId, true);  // one the user may tick is reached by Tab and says itself
    EXPECT_EQ(descriptionOf("movie.avi"), c.movie);
    EXPECT_EQ(descriptionOf("deep.avi"), c.deep);
    EXPECT_EQ(descriptionOf("clips"), c.clips);
  }
}

}  // namespace
