#include "comctl32/TreeViewWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace winapi {
namespace {

// Sets a variable for the lifetime of a scope.
template <typename Value>
class ValueScope {
public:
  ValueScope(Value& variable, Value value) : m_variable(variable), m_old(variable) { m_variable = value; }
  ~ValueScope() { m_variable = m_old; }
  ValueScope(const ValueScope&) = delete;
  ValueScope& operator=(const ValueScope&) = delete;

private:
  Value& m_variable;
  Value m_old;
};

}  // namespace

// Like the native control, labels are never cut: the one column is as wide as its widest label,
// and a horizontal scroll bar appears when that is wider than the view.
TreeViewWidget::TreeViewWidget(QWidget* parent) : QTreeView(parent) {
  setHeaderHidden(true);
  setUniformRowHeights(true);  // per-row height queries would make 100,000 rows slow
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TreeViewWidget::setTreeModel(TreeModel& model) {
  m_model = &model;
  setModel(&model);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { reportExpansion(index, true); });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { reportExpansion(index, false); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { reportCurrent(current); });
  connect(&model, &TreeModel::structureChangeStarting, this, &TreeViewWidget::rememberScrollPosition);
  connect(&model, &TreeModel::structureChanged, this, &TreeViewWidget::restoreFromStore);
  connect(&model, &TreeModel::lookChanged, this, [this](const QModelIndex& index) { update(index); });
}

void TreeViewWidget::detachModel() {
  setModel(nullptr);
  m_model = nullptr;
}

void TreeViewWidget::reportExpansion(const QModelIndex& index, bool expanded) {
  if (!m_syncing) emit userExpanded(index, expanded);
}

// Only what input moves is the user's: Qt also moves the current index by itself, e.g. to the
// first row on focus, which the native control does not report.
void TreeViewWidget::reportCurrent(const QModelIndex& current) {
  if (!m_syncing && m_inputAction) emit userMovedCaret(current, m_inputAction);
}

void TreeViewWidget::setItemExpanded(const TreeItem* item, bool expanded) {
  if (m_model->isResetting()) return;  // restoreFromStore will do it
  ValueScope syncing(m_syncing, true);
  setExpanded(m_model->indexOf(item), expanded);
}

void TreeViewWidget::setCaret(const TreeItem* caret) {
  if (m_model->isResetting()) return;
  ValueScope syncing(m_syncing, true);
  const QModelIndex index = m_model->indexOf(caret);
  if (!hasFocus()) return parkCaret(index);
  if (index.isValid()) selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  else selectionModel()->clear();
}

void TreeViewWidget::parkCaret(const QModelIndex& caret) {
  ValueScope syncing(m_syncing, true);
  m_parkedCaret = caret;
  if (caret.isValid()) selectionModel()->select(caret, QItemSelectionModel::ClearAndSelect);
  else selectionModel()->clearSelection();
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// Back before Qt's own handling, which would otherwise make the first row current.
void TreeViewWidget::focusInEvent(QFocusEvent* event) {
  if (m_parkedCaret.isValid()) {
    ValueScope syncing(m_syncing, true);
    selectionModel()->setCurrentIndex(m_parkedCaret, QItemSelectionModel::NoUpdate);
  }
  m_parkedCaret = QPersistentModelIndex();
  QTreeView::focusInEvent(event);
  // Qt tells a screen reader of the focused item first and of the tree itself after it, and the
  // reader speaks the last: the item is told again once the focus has settled.
  QMetaObject::invokeMethod(this, [this] { announceCurrent(); }, Qt::QueuedConnection);
}

void TreeViewWidget::announceCurrent() {
  if (hasFocus() && currentIndex().isValid()) QTreeView::currentChanged(currentIndex(), currentIndex());
}

void TreeViewWidget::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  if (!hasFocus()) parkCaret(currentIndex());
}

// Before the window is shown the viewport has no size of its own yet: the scroll is made again
// once it has.
void TreeViewWidget::reveal(const TreeItem* item) {
  m_model->flush();
  const QModelIndex index = m_model->indexOf(item);
  scrollTo(index);
  m_revealOnShow = isVisible() ? QPersistentModelIndex() : QPersistentModelIndex(index);
}

void TreeViewWidget::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  if (m_revealOnShow.isValid()) scrollTo(m_revealOnShow);
  m_revealOnShow = QPersistentModelIndex();
}

// The native control scrolls sideways so that the caret's label is in view on every move, its
// start first when it cannot show the whole label.
void TreeViewWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  keepInViewSideways(current);
}

void TreeViewWidget::keepInViewSideways(const QModelIndex& index) {
  if (!index.isValid()) return;
  executeDelayedItemsLayout();
  const QRect rect = visualRect(index);
  const int labelWidth = sizeHintForIndex(index).width();
  const int room = viewport()->width();
  QScrollBar* bar = horizontalScrollBar();
  int shift = 0;
  if (rect.left() < 0) {
    shift = rect.left();
  } else if (rect.left() + labelWidth > room) {
    shift = std::min(rect.left(), rect.left() + labelWidth - room);
  }
  bar->setValue(bar->value() + shift);
}

// Right and Left as in the native control: they never leave the caret's branch. Right expands a
// closed item and then steps to its first child; Left collapses an open item, else steps to its
// parent.
void TreeViewWidget::stepRight() {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !model()->hasChildren(current)) return;
  if (!isExpanded(current)) {
    expand(current);
    return;
  }
  const QModelIndex child = model()->index(0, 0, current);
  if (child.isValid()) selectionModel()->setCurrentIndex(child, QItemSelectionModel::ClearAndSelect);
}

void TreeViewWidget::stepLeft() {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  if (isExpanded(current)) {
    collapse(current);
    return;
  }
  const QModelIndex parent = current.parent();
  if (parent.isValid()) selectionModel()->setCurrentIndex(parent, QItemSelectionModel::ClearAndSelect);
}

void TreeViewWidget::rememberScrollPosition() {
  m_savedVertical = verticalScrollBar()->value();
  m_savedHorizontal = horizontalScrollBar()->value();
}

void TreeViewWidget::restoreFromStore() {
  {
    ValueScope syncing(m_syncing, true);
    for (const TreeItem* item : m_model->store().expandedItems()) setExpanded(m_model->indexOf(item), true);
  }
  setCaret(m_model->caret());
  executeDelayedItemsLayout();
  verticalScrollBar()->setValue(m_savedVertical);
  horizontalScrollBar()->setValue(m_savedHorizontal);
}

// A reset still pending would leave the view working on items that are gone.
bool TreeViewWidget::event(QEvent* event) {
  if (m_model) m_model->flush();
  return QTreeView::event(event);
}

bool TreeViewWidget::viewportEvent(QEvent* event) {
  if (m_model) m_model->flush();
  return QTreeView::viewportEvent(event);
}

template <typename Handler>
void TreeViewWidget::asInput(UINT action, Handler handler) {
  ValueScope input(m_inputAction, action);
  handler();
}

void TreeViewWidget::keyPressEvent(QKeyEvent* event) {
  asInput(TVC_BYKEYBOARD, [&] {
    switch (event->key()) {
      case Qt::Key_Asterisk:  // QTreeView would expand the whole subtree: every folder below
        event->accept();
        break;
      case Qt::Key_Plus:
        if (currentIndex().isValid()) expand(currentIndex());
        event->accept();
        break;
      case Qt::Key_Minus:
        if (currentIndex().isValid()) collapse(currentIndex());
        event->accept();
        break;
      case Qt::Key_Right:
      case Qt::Key_Left:
        if (event->modifiers() & ~Qt::KeypadModifier) {
          QTreeView::keyPressEvent(event);
          break;
        }
        event->key() == Qt::Key_Right ? stepRight() : stepLeft();
        event->accept();
        break;
      default:
        QTreeView::keyPressEvent(event);
    }
  });
}

void TreeViewWidget::mousePressEvent(QMouseEvent* event) {
  asInput(TVC_BYMOUSE, [&] { QTreeView::mousePressEvent(event); });
}

void TreeViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  asInput(TVC_BYMOUSE, [&] { QTreeView::mouseReleaseEvent(event); });
}

void TreeViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  asInput(TVC_BYMOUSE, [&] { QTreeView::mouseDoubleClickEvent(event); });
}

}  // namespace winapi
