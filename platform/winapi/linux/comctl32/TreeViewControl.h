// The tree-view control ("SysTreeView32") of the Linux services: the TVM_ messages over our own
// item store, shown by a QTreeView; TVN_ notifications to the parent as Windows sends them.
#pragma once

#include "comctl32/TreeItemStore.h"
#include "user32/controls/ControlFactory.h"
#include "user32/Window.h"

#include <commctrl.h>

#include <QPointer>

#include <memory>

class QModelIndex;

namespace winapi {

class TreeModel;
class TreeViewWidget;

Window* makeTreeViewControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);

class TreeViewControl : public Window {
public:
  TreeViewControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget);
  ~TreeViewControl() override;

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  TreeItem* itemOf(HTREEITEM handle) const;  // the root for TVI_ROOT and null
  TreeItem* insertItem(const TVINSERTSTRUCTA& insert);
  BOOL deleteItem(HTREEITEM handle);
  TreeItem* nextItem(WPARAM relation, HTREEITEM handle) const;
  BOOL getItem(TVITEMA& item) const;
  BOOL setItem(const TVITEMA& item);
  HIMAGELIST setImageList(WPARAM which, HIMAGELIST list);
  BOOL selectCaret(TreeItem* item, UINT action);
  BOOL expand(TreeItem* item, UINT code);
  void setExpanded(TreeItem* item, bool expanded, UINT action);
  BOOL ensureVisible(TreeItem* item);
  BOOL itemRect(BOOL textOnly, RECT* rect) const;

  void onUserExpanded(const QModelIndex& index, bool expanded);
  void onUserMovedCaret(const QModelIndex& current, UINT action);
  void fillItem(TVITEMA& item, const TreeItem* source) const;
  LRESULT notifySelection(UINT code, TreeItem* before, TreeItem* after, UINT action);
  // TVN_ITEMEXPANDING or TVN_ITEMEXPANDED, carrying the state the item has or is about to have.
  void notifyExpansion(TreeItem* item, bool expanded, UINT code);
  // Notifications of user actions wait for Qt to finish the action, so handlers may change
  // the tree freely.
  template <typename Notify>
  void postNotification(Notify notify);

  TreeItemStore m_store;
  std::unique_ptr<TreeModel> m_model;
  QPointer<TreeViewWidget> m_view;
};

}  // namespace winapi
