/*
 * Answers Qt's item-model calls straight from the tree store, with no copy of the items. An index
 * carries its item's address, which is looked up in the store before it is used as an item. From
 * beginStructureChange to flush the model reports no rows, indexes or data, so the view cannot
 * touch items while the store changes under it. Flush ends that state and signals the view to
 * rebuild from the store.
 */
#include "comctl32/TreeModel.h"

#include "comctl32/ImageList.h"
#include "qt/QtText.h"
#include "user32/Icon.h"

#include <QIcon>
#include <QTimer>

#include <malloc.h>

namespace winapi {
namespace {

// Qt's bridge cannot tell a screen reader how deep an item lies (it has no node-child-of
// relation), so the level is said in the item's description, in the words a GTK tree is read with.
QString levelDescription(const TreeItem* item) {
  // The root is not counted: a top-level item is at level 1, its child at level 2.
  int level = 0;
  for (const TreeItem* above = item; above->parent; above = above->parent) ++level;
  return QStringLiteral("tree level %1").arg(level);
}

// A folder this large emptied leaves megabytes the allocator would keep for later; a smaller one
// is not worth the walk over the heap that gives them back.
constexpr std::size_t kItemsWorthReturning = 10000;

}  // namespace

TreeModel::TreeModel(TreeItemStore& store, QObject* parent) : QAbstractItemModel(parent), m_store(store) {}

QModelIndex TreeModel::indexOf(const TreeItem* item) const {
  // The root gets the invalid index, which is how Qt names the invisible top of a model.
  if (!item || !item->parent || m_resetting) return {};
  return createIndex(item->row(), 0, const_cast<TreeItem*>(item));
}

TreeItem* TreeModel::itemOf(const QModelIndex& index) const {
  if (!index.isValid()) return m_store.root();
  // An index may outlive its item, so its pointer is looked up and not followed.
  return m_store.find(index.internalPointer());
}

void TreeModel::setCaret(TreeItem* caret) {
  // The new caret is stored before either repaint, since decoration compares each item with
  // m_caret.
  TreeItem* previous = m_caret;
  m_caret = caret;
  repaint(previous);  // the selected image shows only at the caret
  repaint(caret);
}

void TreeModel::repaint(const TreeItem* item) {
  const QModelIndex index = indexOf(item);
  if (index.isValid()) emit lookChanged(index);
}

void TreeModel::beginStructureChange() {
  if (m_resetting) return;
  emit structureChangeStarting();
  // Counted before the store changes, so that flush can tell how much the burst removed.
  m_countBeforeChange = m_store.count();
  beginResetModel();
  m_resetting = true;
  // If flush has already run by then, the timer's call finds nothing pending and returns.
  QTimer::singleShot(0, this, &TreeModel::flush);
}

void TreeModel::flush() {
  if (!m_resetting) return;
  // Cleared before the signals below, because the view queries the model while it handles them and
  // would still find it empty.
  m_resetting = false;
  endResetModel();
  emit structureChanged();
  // With 12,000 items before, 1,500 left give 11,500 and the heap is trimmed; 2,500 left give
  // 12,500 and it is not. Adding, not subtracting, keeps the unsigned counts from wrapping when
  // the store grew.
  if (m_store.count() + kItemsWorthReturning <= m_countBeforeChange) malloc_trim(0);
}

void TreeModel::itemChanged(const TreeItem* item) {
  const QModelIndex index = indexOf(item);
  if (index.isValid()) emit dataChanged(index, index);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
  const TreeItem* parentItem = itemOf(parent);
  if (m_resetting || column != 0 || !parentItem) return {};
  return indexOf(TreeItemStore::childAt(parentItem, row));
}

QModelIndex TreeModel::parent(const QModelIndex& index) const {
  const TreeItem* item = itemOf(index);
  return item && item != m_store.root() ? indexOf(item->parent) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex& parent) const {
  const TreeItem* item = itemOf(parent);
  // An invalid parent has column -1 and stands for the root, so the test admits it along with
  // column 0.
  return item && !m_resetting && parent.column() <= 0 ? static_cast<int>(item->childCount()) : 0;
}

int TreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TreeModel::hasChildren(const QModelIndex& parent) const {
  const TreeItem* item = itemOf(parent);
  // An item that claims children gets its button while rowCount is still 0, so it can be opened
  // before it is filled.
  return item && !m_resetting && (item->childCount() > 0 || item->claimsChildren);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
  const TreeItem* item = itemOf(index);
  if (!item || item == m_store.root() || m_resetting) return {};
  switch (role) {
    case Qt::DisplayRole: return fromBytes(item->text);
    case Qt::ToolTipRole: return m_showsTips ? QVariant(fromBytes(item->text)) : QVariant();
    case Qt::DecorationRole: return decoration(item);
    case Qt::AccessibleDescriptionRole: return description(item);
    default: return {};
  }
}

QString TreeModel::description(const TreeItem* item) const {
  const QString level = levelDescription(item);
  const bool isFile = item->childCount() == 0 && !item->claimsChildren;
  const QString note = item == m_caret && isFile && m_caretNote ? m_caretNote() : QString();
  return note.isEmpty() ? level : level + QStringLiteral(". ") + note;
}

QVariant TreeModel::headerData(int, Qt::Orientation, int) const { return {}; }

QVariant TreeModel::decoration(const TreeItem* item) const {
  const ImageList* list = ImageList::fromHandle(m_imageList);
  if (!list) return {};
  const IconImage* image = list->at(item == m_caret ? item->selectedImage : item->image);
  return image ? QVariant(image->icon) : QVariant();
}

}  // namespace winapi
