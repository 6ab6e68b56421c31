// The widget of the tree-view control: a QTreeView with the keyboard and mouse of the native
// control. It remembers whether the last input came from the mouse or the keyboard, for the
// action field of the notifications, and restores its state from the store after a reset.
#pragma once

#include "comctl32/TreeModel.h"

#include <QPersistentModelIndex>
#include <QTreeView>

namespace winapi {

class TreeViewWidget : public QTreeView {
  Q_OBJECT

public:
  explicit TreeViewWidget(QWidget* parent);
  void setTreeModel(TreeModel& model);
  void detachModel();

  // These change the view without reporting a user action.
  void setItemExpanded(const TreeItem* item, bool expanded);
  void setCaret(const TreeItem* caret);
  void reveal(const TreeItem* item);

signals:
  // The user expanded or collapsed an item, or moved the caret (action TVC_BYMOUSE or
  // TVC_BYKEYBOARD). Changes the program makes itself are not reported.
  void userExpanded(const QModelIndex& index, bool expanded);
  void userMovedCaret(const QModelIndex& current, UINT action);

protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  template <typename Handler>
  void asInput(UINT action, Handler handler);
  void reportExpansion(const QModelIndex& index, bool expanded);
  void reportCurrent(const QModelIndex& current);
  void keepInViewSideways(const QModelIndex& index);
  void stepRight();
  void stepLeft();
  void rememberScrollPosition();
  void restoreFromStore();
  void parkCaret(const QModelIndex& caret);
  void announceCurrent();

  TreeModel* m_model = nullptr;
  UINT m_inputAction = 0;  // TVC_ value while an input event is being handled, else 0
  bool m_syncing = false;
  int m_savedVertical = 0;
  int m_savedHorizontal = 0;
  // Without the focus the view has no current index, only a selection: screen readers take the
  // current cell for the focused one. The caret waits here for the focus to come back.
  QPersistentModelIndex m_parkedCaret;
  QPersistentModelIndex m_revealOnShow;
};

}  // namespace winapi
