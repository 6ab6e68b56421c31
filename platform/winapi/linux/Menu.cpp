/*
 * Stores menus as lists of items and builds a QMenu from them whenever one is shown. Live menus
 * are kept in a set, so a handle can be checked before use. Changes to the items therefore show at
 * the next popup, not in a menu already open.
 */
#include "Menu.h"

#include "QtText.h"

#include <QMenu>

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
  // Without a tab indexOf gives -1, and left(-1) returns the whole text. "Close\tAlt+F4" gives
  // "Close".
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
  // Only the pointer value is compared, so a stale handle is not dereferenced.
  return liveMenus().count(menu) ? menu : nullptr;
}

void Menu::append(UINT flags, UINT_PTR id, const char* text) {
  m_items.push_back({flags, (flags & MF_SEPARATOR) ? 0 : id, (flags & MF_SEPARATOR) || !text ? "" : text});
}

void Menu::setEnabled(UINT_PTR id, bool enabled) {
  for (Item& item : m_items) {
    if (item.id != id || (item.flags & MF_SEPARATOR)) continue;
    // Enabling clears both flags, since popup treats either one as disabled.
    item.flags = enabled ? item.flags & ~(MF_GRAYED | MF_DISABLED) : item.flags | MF_GRAYED;
  }
}

// Returns while the menu is still open; the choice arrives later through onChoice. The QMenu
// deletes itself on closing.
void Menu::popup(QWidget* owner, const QPoint& at, std::function<void(UINT_PTR)> onChoice) const {
  auto* menu = new QMenu(owner);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const Item& item : m_items) {
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(itemLabel(item.text));
    action->setShortcut(QKeySequence(itemShortcut(item.text)));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    // The lambda copies the id because it may run after this loop, and even after the menu has
    // changed.
    UINT_PTR id = item.id;
    // Queued: the choice may end the dialog, which must not happen inside the menu's own signal.
    QObject::connect(action, &QAction::triggered, owner, [onChoice, id] { onChoice(id); }, Qt::QueuedConnection);
  }
  menu->popup(owner->mapToGlobal(at));
}

}  // namespace winapi
