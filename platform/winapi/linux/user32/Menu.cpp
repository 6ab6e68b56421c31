/*
 * Keeps menus as plain item lists behind HMENU handles and builds a QMenu from the list when one
 * pops up. A handle is the Menu's own address, which the constructor records in a live set and the
 * destructor removes, so the API functions can reject stale or null handles before touching them.
 * Items are found by position or by command id through itemAt, and a chosen item's id travels back
 * through the callback given to popup.
 */
#include "user32/Menu.h"

#include "qt/QtText.h"
#include "user32/Window.h"

#include <QMenu>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace winapi {
namespace {

std::unordered_set<const Menu*>& liveMenus() {
  static std::unordered_set<const Menu*> menus;
  return menus;
}

// A tab separates an item's text from the shortcut shown beside it.
QString itemLabel(const std::string& text) {
  QString label = fromBytes(text);
  // Without a tab indexOf gives -1, and left(-1) returns the whole text. "Copy\tCtrl+C" gives
  // "Copy" here and "Ctrl+C" in itemShortcut.
  return label.left(label.indexOf('\t'));
}

QString itemShortcut(const std::string& text) {
  QString label = fromBytes(text);
  qsizetype tab = label.indexOf('\t');
  return tab < 0 ? QString() : label.mid(tab + 1);
}

}  // namespace

Menu::Menu() { liveMenus().insert(this); }

Menu::~Menu() { liveMenus().erase(this); }

Menu* Menu::fromHandle(HMENU handle) {
  auto* menu = reinterpret_cast<Menu*>(handle);
  return liveMenus().count(menu) ? menu : nullptr;
}

void Menu::append(UINT flags, UINT_PTR id, const char* text) {
  // A separator drops the caller's id and text; for other items a null text is stored as an empty
  // one.
  m_items.push_back({flags, (flags & MF_SEPARATOR) ? 0 : id, (flags & MF_SEPARATOR) || !text ? "" : text});
}

void Menu::setEnabled(UINT_PTR id, bool enabled) {
  for (Item& item : m_items) {
    if (item.id != id || (item.flags & MF_SEPARATOR)) continue;
    constexpr UINT kDisabled = MF_GRAYED | MF_DISABLED;
    // Enabling clears both flags, since popup treats either as disabled; disabling needs to set
    // just one. The loop goes on after a match, so items sharing an id change together.
    item.flags = enabled ? item.flags & ~kDisabled : item.flags | MF_GRAYED;
  }
}

void Menu::popup(QWidget* owner, const QPoint& at, std::function<void(UINT_PTR)> onChoice) const {
  auto* menu = new QMenu(owner);
  // The QMenu lives for one showing and deletes itself on closing; the item list here remains for
  // the next popup.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const Item& item : m_items) {
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(itemLabel(item.text));
    action->setShortcut(QKeySequence(itemShortcut(item.text)));
    // Keeps the shortcut from acting across the owner's whole window.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    // Copied for the lambda, which runs after this loop and may outlast the QMenu. With the owner
    // as context, the call is dropped if the owner dies first.
    UINT_PTR id = item.id;
    // Queued: the choice may end the dialog, which must not happen inside the menu's own signal.
    QObject::connect(action, &QAction::triggered, owner, [onChoice, id] { onChoice(id); }, Qt::QueuedConnection);
  }
  menu->popup(owner->mapToGlobal(at));
}

}  // namespace winapi

using winapi::Menu;

namespace {

// The result points into the menu's vector, so it is good only until the next append.
const Menu::Item* itemAt(HMENU handle, UINT item, UINT flags) {
  Menu* menu = Menu::fromHandle(handle);
  if (!menu) return nullptr;
  const auto& items = menu->items();
  if (flags & MF_BYPOSITION) return item < items.size() ? &items[item] : nullptr;
  for (const Menu::Item& each : items) {
    if (!(each.flags & MF_SEPARATOR) && each.id == item) return &each;
  }
  return nullptr;
}

}  // namespace

HMENU WINAPI GetSystemMenu(HWND window, BOOL revert) {
  winapi::Window* owner = winapi::Window::fromHandle(window);
  if (!owner) return nullptr;
  Menu* menu = owner->systemMenu(revert != FALSE);
  return menu ? menu->handle() : nullptr;
}

BOOL WINAPI AppendMenuA(HMENU handle, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  Menu* menu = Menu::fromHandle(handle);
  if (!menu) return FALSE;
  menu->append(flags, idNewItem, newItem);
  return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle) {
  Menu* menu = Menu::fromHandle(handle);
  return menu ? static_cast<int>(menu->items().size()) : -1;
}

// Separators have id 0.
UINT WINAPI GetMenuItemID(HMENU handle, int position) {
  if (position < 0) return static_cast<UINT>(-1);
  const Menu::Item* item = itemAt(handle, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? static_cast<UINT>(item->id) : static_cast<UINT>(-1);
}

int WINAPI GetMenuStringA(HMENU handle, UINT item, LPSTR buffer, int bufferMax, UINT flags) {
  const Menu::Item* found = itemAt(handle, item, flags);
  if (!found) return 0;
  int length = static_cast<int>(found->text.size());
  if (!buffer || bufferMax <= 0) return length;
  // One byte is kept for the terminator: "Exit" with bufferMax 3 copies "Ex" and returns 2.
  // Without a usable buffer the full length, 4, is returned instead.
  int copied = std::min(length, bufferMax - 1);
  std::memcpy(buffer, found->text.data(), static_cast<std::size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}
