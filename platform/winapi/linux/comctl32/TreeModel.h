// The Qt face of a TreeItemStore. Structural changes come in bursts (a folder of 100,000 files
// fills or empties in one go), and QTreeView pays per row for single insertions and removals, so
// the first change of a burst resets the model and the event loop's next turn ends the reset; the
// view then takes expansion, caret and scroll position from the store again.
#pragma once

#include "comctl32/TreeItemStore.h"

#include <QAbstractItemModel>

#include <commctrl.h>

#include <functional>

namespace winapi {

class TreeModel : public QAbstractItemModel {
  Q_OBJECT

public:
  TreeModel(TreeItemStore& store, QObject* parent);

  const TreeItemStore& store() const { return m_store; }

  QModelIndex indexOf(const TreeItem* item) const;
  // The root for an invalid index, null for an index whose item is gone.
  TreeItem* itemOf(const QModelIndex& index) const;

  void setImageList(HIMAGELIST list) { m_imageList = list; }
  HIMAGELIST imageList() const { return m_imageList; }
  void setCaret(TreeItem* caret);
  TreeItem* caret() const { return m_caret; }
  void setShowsTips(bool shows) { m_showsTips = shows; }
  // Said after the level of the caret when it is a leaf, what the tree shows as a file.
  void setCaretNote(std::function<QString()> note) { m_caretNote = std::move(note); }

  // Call before changing the store's structure; the reset ends on the event loop's next turn.
  void beginStructureChange();
  // Ends a pending reset now, e.g. before the view handles an event. A reset that emptied a large
  // folder gives the memory its items held back to the system.
  void flush();
  bool isResetting() const { return m_resetting; }
  void itemChanged(const TreeItem* item);

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // None: the tree shows no header, and a screen reader must hear none ("1" by default).
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
  // Before the reset begins: the view still shows the old items.
  void structureChangeStarting();
  // After the reset ended: the view shows the new items, nothing expanded or current yet.
  void structureChanged();
  // The item looks otherwise but holds the same data at the same size: a repaint, not a data
  // change, which would have the view measure every label again to size its column.
  void lookChanged(const QModelIndex& index);

private:
  void repaint(const TreeItem* item);
  QVariant decoration(const TreeItem* item) const;
  QString description(const TreeItem* item) const;

  TreeItemStore& m_store;
  HIMAGELIST m_imageList = nullptr;
  TreeItem* m_caret = nullptr;
  bool m_resetting = false;
  std::size_t m_countBeforeChange = 0;  // items in the store when the reset began
  bool m_showsTips = false;
  std::function<QString()> m_caretNote;
};

}  // namespace winapi
