/*
 * Carries out TVM_ messages on the item store and keeps the Qt model and view in step with it.
 * Handles are item addresses, looked up in the store before use. A change of structure is
 * announced to the model before the store is touched; the model then resets, and the view reads
 * expansion and caret back from store and model. Changes made by message notify the parent window
 * at once, while the user's actions arrive as view signals after the view has changed, and their
 * notifications are queued.
 */
#include "comctl32/TreeViewControl.h"

#include "comctl32/ImageList.h"
#include "comctl32/TreeModel.h"
#include "comctl32/TreeViewWidget.h"

#include <QStringList>
#include <QStyleFactory>

#include <algorithm>
#include <cstring>

namespace winapi {
namespace {

// The handle is the item's own address, so it means something only as long as the store still
// knows the item. A null item gives a null handle.
HTREEITEM handleOf(const TreeItem* item) { return reinterpret_cast<HTREEITEM>(const_cast<TreeItem*>(item)); }

// Dotted lines and boxed buttons, as the native control draws them; none of Qt's default styles
// draws branch lines.
QStyle* lineStyle() {
  // Created once and shared by the tree views that draw lines; a widget does not take ownership of
  // the style set on it. It is null if Qt has no such style, and the view then keeps its own.
  static QStyle* style = QStyleFactory::create("Windows");
  return style;
}

void applyStyles(TreeViewWidget& view, DWORD style) {
  view.setRootIsDecorated((style & TVS_LINESATROOT) != 0);
  view.setItemsExpandable(true);
  if ((style & TVS_HASLINES) && lineStyle()) view.setStyle(lineStyle());
}

// Tab skips the window's indicators, and what they show belongs to the file the caret is on: the
// reader hears them with it.
QString indicatorsBeside(const Window* control) {
  QStringList spoken;
  if (control->parent()) {
    for (const Window* sibling : control->parent()->children()) {
      // Siblings with nothing to say are left out, so the joined text has no stray separators.
      if (QString speech = sibling->indicatorSpeech(); !speech.isEmpty()) spoken.append(speech);
    }
  }
  return spoken.join(QStringLiteral(". "));
}

}  // namespace

Window* makeTreeViewControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget) {
  return new TreeViewControl(entry, parent, parentWidget);
}

TreeViewControl::TreeViewControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(new TreeViewWidget(parentWidget), parent, entry.id, entry.style, entry.exStyle),
      m_view(static_cast<TreeViewWidget*>(widget())) {
  // The model has no Qt parent: the unique_ptr alone owns it.
  m_model = std::make_unique<TreeModel>(m_store, nullptr);
  m_model->setShowsTips((entry.style & TVS_INFOTIP) != 0);
  m_model->setCaretNote([this] { return indicatorsBeside(this); });
  m_view->setTreeModel(*m_model);
  applyStyles(*m_view, entry.style);
  QObject::connect(m_view, &TreeViewWidget::userExpanded, m_view,
                   [this](const QModelIndex& index, bool expanded) { onUserExpanded(index, expanded); });
  QObject::connect(m_view, &TreeViewWidget::userMovedCaret, m_view,
                   [this](const QModelIndex& current, UINT action) { onUserMovedCaret(current, action); });
}

// The model and the store go before the widget that Window deletes; the view must not reach
// them meanwhile.
TreeViewControl::~TreeViewControl() {
  // The pointer is null if Qt has already deleted the widget. Otherwise the view lets go of the
  // model here, since members are destroyed after this body and before the base class.
  if (m_view) m_view->detachModel();
}

LRESULT TreeViewControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_INSERTITEMA:
      return lParam ? reinterpret_cast<LRESULT>(insertItem(*reinterpret_cast<const TVINSERTSTRUCTA*>(lParam))) : 0;
    case TVM_DELETEITEM: return deleteItem(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(nextItem(wParam, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETITEMA: return lParam ? getItem(*reinterpret_cast<TVITEMA*>(lParam)) : FALSE;
    case TVM_SETITEMA: return lParam ? setItem(*reinterpret_cast<const TVITEMA*>(lParam)) : FALSE;
    case TVM_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(setImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam)));
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(m_model->imageList()) : 0;
    case TVM_SELECTITEM:
      // A null handle gives a null item, which clears the selection; TVM_EXPAND and
      // TVM_ENSUREVISIBLE answer FALSE to it instead.
      return wParam == TVGN_CARET ? selectCaret(m_store.find(reinterpret_cast<void*>(lParam)), TVC_UNKNOWN) : FALSE;
    case TVM_EXPAND: return expand(m_store.find(reinterpret_cast<void*>(lParam)), static_cast<UINT>(wParam));
    case TVM_GETCOUNT: return static_cast<LRESULT>(m_store.count());
    case TVM_ENSUREVISIBLE: return ensureVisible(m_store.find(reinterpret_cast<void*>(lParam)));
    case TVM_GETITEMRECT: return itemRect(static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    default: return Window::handleMessage(message, wParam, lParam);
  }
}

TreeItem* TreeViewControl::itemOf(HTREEITEM handle) const {
  // Null and TVI_ROOT are not items in the store, so they are caught before the lookup. The cast
  // is needed because root() is not const.
  if (!handle || handle == TVI_ROOT) return const_cast<TreeItemStore&>(m_store).root();
  return m_store.find(handle);
}

TreeItem* TreeViewControl::insertItem(const TVINSERTSTRUCTA& insert) {
  TreeItem* parent = itemOf(insert.hParent);
  if (!parent) return nullptr;
  // Announced only once the parent is known to exist, so a failed insertion causes no reset.
  m_model->beginStructureChange();
  TreeItem* item = nullptr;
  // TVI_FIRST, TVI_LAST and TVI_SORT are constants, not addresses of items. The lookup gives null
  // for them, and the tests below tell them apart.
  TreeItem* after = m_store.find(insert.hInsertAfter);
  if (insert.hInsertAfter == TVI_FIRST) item = m_store.insertFirst(parent);
  else if (after) item = m_store.insertAfter(parent, after);
  else item = m_store.insertLast(parent);  // TVI_LAST, and TVI_SORT too: nothing here sorts
  // Copied because the caller's structure is const and its hItem does not name the new item yet.
  // From here the fields are applied just as for TVM_SETITEM.
  TVITEMA fields = insert.item;
  fields.hItem = handleOf(item);
  setItem(fields);
  return item;
}

// The caret leaves a deleted subtree for the next sibling, else the previous one, else the parent.
BOOL TreeViewControl::deleteItem(HTREEITEM handle) {
  // A null handle or TVI_ROOT gives the root, and erasing that empties the tree.
  TreeItem* item = itemOf(handle);
  if (!item) return FALSE;
  TreeItem* caret = m_model->caret();
  // The caret moves while the old item still exists, so the selection notifications can carry its
  // state and parameter. With siblings A, B and C, deleting B moves the caret to C, and deleting C
  // moves it to B. A top-level item without siblings leaves no caret, as the root cannot be
  // selected.
  if (caret && (caret == item || TreeItemStore::isAncestor(item, caret))) {
    TreeItem* next = item == m_store.root() ? nullptr : TreeItemStore::nextSibling(item);
    if (!next && item != m_store.root()) next = TreeItemStore::previousSibling(item);
    if (!next && item != m_store.root() && item->parent != m_store.root()) next = item->parent;
    selectCaret(next, TVC_UNKNOWN);
  }
  m_model->beginStructureChange();
  m_store.erase(item);
  return TRUE;
}

TreeItem* TreeViewControl::nextItem(WPARAM relation, HTREEITEM handle) const {
  const TreeItem* root = itemOf(TVI_ROOT);
  const TreeItem* item = m_store.find(handle);
  switch (relation) {
    case TVGN_ROOT: return TreeItemStore::firstChild(root);
    case TVGN_CARET: return m_model->caret();
    case TVGN_CHILD: {
      // Here null and TVI_ROOT mean the root, so the answer is the first top-level item; the
      // sibling and parent relations need a real item.
      const TreeItem* parent = itemOf(handle);
      return parent ? TreeItemStore::firstChild(parent) : nullptr;
    }
    case TVGN_NEXT: return item ? TreeItemStore::nextSibling(item) : nullptr;
    case TVGN_PREVIOUS: return item ? TreeItemStore::previousSibling(item) : nullptr;
    // The root is internal, so a top-level item reports no parent.
    case TVGN_PARENT: return item && item->parent != root ? item->parent : nullptr;
    case TVGN_FIRSTVISIBLE: return m_view ? m_model->itemOf(m_view->indexAt(QPoint(0, 0))) : nullptr;
    default: return nullptr;
  }
}

void TreeViewControl::fillItem(TVITEMA& item, const TreeItem* source) const {
  if (item.mask & TVIF_TEXT && item.pszText && item.cchTextMax > 0) {
    // The buffer size includes the terminator: with cchTextMax 4, "folder" becomes "fol" and a
    // zero byte. The test above rules out sizes that would make the subtraction negative.
    const std::size_t length = std::min(source->text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::memcpy(item.pszText, source->text.data(), length);
    item.pszText[length] = '\0';
  }
  if (item.mask & TVIF_IMAGE) item.iImage = source->image;
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = source->selectedImage;
  if (item.mask & TVIF_PARAM) item.lParam = source->param;
  if (item.mask & TVIF_CHILDREN) item.cChildren = source->childCount() > 0 || source->claimsChildren ? 1 : 0;
  if (item.mask & TVIF_STATE) {
    UINT state = source->state;
    // Expansion and caret are kept outside the state field, so their bits are added on the way
    // out.
    if (source->expanded) state |= TVIS_EXPANDED;
    if (source == m_model->caret()) state |= TVIS_SELECTED;
    // A zero mask asks for the low 16 bits. The notifications rely on this, as they leave
    // stateMask at zero.
    item.state = state & (item.stateMask ? item.stateMask : 0xffffu);
  }
}

BOOL TreeViewControl::getItem(TVITEMA& item) const {
  const TreeItem* source = m_store.find(item.hItem);
  if (!source) return FALSE;
  fillItem(item, source);
  return TRUE;
}

BOOL TreeViewControl::setItem(const TVITEMA& item) {
  TreeItem* target = m_store.find(item.hItem);
  if (!target) return FALSE;
  // A null pointer and the value -1, which in the Windows API asks for a text callback, are both
  // stored as empty text; neither may be read as a string.
  if (item.mask & TVIF_TEXT) target->text = item.pszText && item.pszText != reinterpret_cast<LPSTR>(-1) ? item.pszText : "";
  if (item.mask & TVIF_IMAGE) target->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) target->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) target->param = item.lParam;
  if (item.mask & TVIF_CHILDREN) target->claimsChildren = item.cChildren != 0;
  if (item.mask & TVIF_STATE) {
    // The expanded bit is left out of the merge because setExpanded has to update the store and
    // the view with it.
    const UINT kept = item.stateMask & ~static_cast<UINT>(TVIS_EXPANDED);
    // Only bits in the mask change: state 0x42 with mask 0x0F and new bits 0x04 becomes 0x44.
    target->state = (target->state & ~kept) | (item.state & kept);
    if (item.stateMask & TVIS_EXPANDED) setExpanded(target, (item.state & TVIS_EXPANDED) != 0, TVC_UNKNOWN);
  }
  // During a reset this emits nothing; the view reads the new values when the reset ends.
  m_model->itemChanged(target);
  return TRUE;
}

// Attaching a list again, as callers do after every change to it, only asks for one repaint.
HIMAGELIST TreeViewControl::setImageList(WPARAM which, HIMAGELIST list) {
  if (which != TVSIL_NORMAL) return nullptr;
  HIMAGELIST previous = m_model->imageList();
  m_model->setImageList(list);
  // A handle that names no list leaves the icon size as it was.
  if (const ImageList* images = ImageList::fromHandle(list); images && m_view)
    m_view->setIconSize(QSize(images->width(), images->height()));
  if (m_view) m_view->viewport()->update();
  return previous;
}

BOOL TreeViewControl::selectCaret(TreeItem* item, UINT action) {
  TreeItem* before = m_model->caret();
  // Selecting the caret again succeeds without notifications.
  if (item == before) return TRUE;
  // A nonzero answer from the parent refuses the move, and nothing has been changed by this call
  // yet.
  if (notifySelection(TVN_SELCHANGINGA, before, item, action)) return FALSE;
  // Opens the ancestors so that the item can be shown. Expanding does not call back into
  // selectCaret; only collapsing does.
  for (TreeItem* up = item ? item->parent : nullptr; up && up != m_store.root(); up = up->parent)
    setExpanded(up, true, action);
  // The model must know the caret before the view is told: reveal may end a pending reset, and the
  // view then restores the caret from the model. The closing notification also takes its selected
  // bit from here.
  m_model->setCaret(item);
  // As the native control does, focused or not: a path opened from outside shows its item.
  if (m_view) {
    m_view->setCaret(item);
    if (item) m_view->reveal(item);
  }
  notifySelection(TVN_SELCHANGEDA, before, item, action);
  return TRUE;
}

// As on Windows, only an item's first expansion by message sends notifications.
BOOL TreeViewControl::expand(TreeItem* item, UINT code) {
  if (!item) return FALSE;
  // TVE_TOGGLE is 3, collapse 1 and expand 2, so the mask keeps the two action bits: 0x4002 is
  // treated as a plain expand. Without either bit there is nothing to do.
  const UINT kind = code & TVE_TOGGLE;
  if (kind == 0) return FALSE;
  const bool expanded = kind == TVE_TOGGLE ? !item->expanded : kind == TVE_EXPAND;
  // Worked out before setExpanded, which sets the expanded-once bit.
  const bool first = expanded && !(item->state & TVIS_EXPANDEDONCE);
  // Goes out while the item is still closed, so the parent can add its children first. The
  // parent's answer is not used.
  if (first) notifyExpansion(item, true, TVN_ITEMEXPANDINGA);
  setExpanded(item, expanded, TVC_UNKNOWN);
  if (first) notifyExpansion(item, true, TVN_ITEMEXPANDEDA);
  return TRUE;
}

// A collapse that hides the caret first moves it to the collapsed item.
void TreeViewControl::setExpanded(TreeItem* item, bool expanded, UINT action) {
  // Moving the caret to the item opens only the item's ancestors, not the item itself, so this
  // does not loop.
  if (!expanded && TreeItemStore::isAncestor(item, m_model->caret())) selectCaret(item, action);
  // The store keeps the expansion even while the view ignores it during a reset, and the view
  // takes it from there afterwards.
  m_store.setExpanded(item, expanded);
  // Any expansion through here counts as the first, so an ancestor opened by selectCaret sends no
  // notifications on a later TVM_EXPAND.
  if (expanded) item->state |= TVIS_EXPANDEDONCE;
  if (m_view) m_view->setItemExpanded(item, expanded);
}

BOOL TreeViewControl::ensureVisible(TreeItem* item) {
  if (!item) return FALSE;
  // The item itself is not expanded, just what lies above it.
  for (TreeItem* up = item->parent; up != m_store.root(); up = up->parent) setExpanded(up, true, TVC_UNKNOWN);
  if (m_view) m_view->reveal(item);
  return TRUE;
}

// The rectangle's first bytes name the item on the way in, as Windows has it.
BOOL TreeViewControl::itemRect(BOOL textOnly, RECT* rect) const {
  if (!rect || !m_view) return FALSE;
  HTREEITEM handle = nullptr;
  // Copied bytewise, since a RECT holds no handle field to read it from.
  std::memcpy(&handle, rect, sizeof handle);
  const TreeItem* item = m_store.find(handle);
  // While a reset is pending the model gives no valid index, and so no rectangle.
  m_model->flush();
  QRect area = item ? m_view->visualRect(m_model->indexOf(item)) : QRect();
  // An item under a closed parent has no rectangle in the view either.
  if (!area.isValid()) return FALSE;
  if (!textOnly) area = QRect(0, area.top(), m_view->viewport()->width(), area.height());
  // From viewport to control coordinates. Qt's right and bottom edges lie inside the rectangle and
  // those of a RECT just outside, hence the added 1: left 10 and width 50 give right() 59 and a
  // RECT right of 60.
  area.translate(m_view->viewport()->pos());
  *rect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  return TRUE;
}

void TreeViewControl::onUserExpanded(const QModelIndex& index, bool expanded) {
  // The view has already changed, so only the store and the model follow. Going through
  // setExpanded would tell the view again and notify the parent in the middle of Qt's handling.
  TreeItem* item = m_model->itemOf(index);
  if (!item || item == m_store.root()) return;
  if (!expanded && TreeItemStore::isAncestor(item, m_model->caret())) {
    TreeItem* before = m_model->caret();
    // The caret moves without TVN_SELCHANGING, so the parent cannot refuse what the user has
    // already done.
    m_model->setCaret(item);
    m_view->setCaret(item);
    postNotification([=, this] { notifySelection(TVN_SELCHANGEDA, before, item, TVC_UNKNOWN); });
  }
  m_store.setExpanded(item, expanded);
  if (expanded) item->state |= TVIS_EXPANDEDONCE;
  // The direction is captured with the call, so the notification tells of this action even if the
  // item has been toggled since.
  postNotification([=, this] { notifyExpansion(item, expanded, TVN_ITEMEXPANDEDA); });
}

void TreeViewControl::onUserMovedCaret(const QModelIndex& current, UINT action) {
  TreeItem* item = m_model->itemOf(current);
  // An invalid index maps to the root, which here means that nothing is current.
  if (item == m_store.root()) item = nullptr;
  TreeItem* before = m_model->caret();
  if (item == before) return;
  m_model->setCaret(item);
  postNotification([=, this] { notifySelection(TVN_SELCHANGEDA, before, item, action); });
}

// Queued on the view, so Qt drops a call still waiting when the view is destroyed. Items captured
// by it may be deleted in the meantime, which is why the notify methods look them up again.
template <typename Notify>
void TreeViewControl::postNotification(Notify notify) {
  QMetaObject::invokeMethod(m_view, notify, Qt::QueuedConnection);
}

LRESULT TreeViewControl::notifySelection(UINT code, TreeItem* before, TreeItem* after, UINT action) {
  NMTREEVIEWA notification{};
  notification.action = action;
  notification.itemOld.mask = notification.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  notification.itemOld.hItem = handleOf(before);
  notification.itemNew.hItem = handleOf(after);
  // A deleted item still has its handle reported, but its state and parameter stay zero because
  // its memory may no longer be read.
  if (m_store.find(before)) fillItem(notification.itemOld, before);
  if (m_store.find(after)) fillItem(notification.itemNew, after);
  // The parent's answer matters to selectCaret for TVN_SELCHANGING; the other callers ignore it.
  return notifyParent(notification.hdr, code);
}

void TreeViewControl::notifyExpansion(TreeItem* item, bool expanded, UINT code) {
  if (!m_store.find(item)) return;  // deleted before the notification could go out
  NMTREEVIEWA notification{};
  notification.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
  notification.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  notification.itemNew.hItem = handleOf(item);
  fillItem(notification.itemNew, item);
  // The bit is set from the argument, not the item: before an expansion the item is still closed,
  // and a queued notification may find it changed again.
  notification.itemNew.state = expanded ? notification.itemNew.state | TVIS_EXPANDED
                                        : notification.itemNew.state & ~static_cast<UINT>(TVIS_EXPANDED);
  notifyParent(notification.hdr, code);
}

}  // namespace winapi
