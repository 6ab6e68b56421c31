// Menus: the system menu of a dialog and the items callers append to it.
#include "DialogWindow.h"
#include "Menu.h"

#include <algorithm>
#include <cstring>

using winapi::Menu;

namespace {

// Finds an item by position, where separators count, or by id, where they are skipped: they carry
// id 0 and would otherwise answer a search for 0. The pointer leads into the menu's items, so use
// it before the menu changes.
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
  winapi::DialogWindow* dialog = winapi::DialogWindow::fromHandle(window);
  if (!dialog) return nullptr;
  Menu* menu = dialog->systemMenu(revert != FALSE);
  return menu ? menu->handle() : nullptr;
}

BOOL WINAPI AppendMenuA(HMENU handle, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  Menu* menu = Menu::fromHandle(handle);
  if (!menu) return FALSE;
  menu->append(flags, idNewItem, newItem);
  return TRUE;
}

// An empty menu gives 0, while an unknown handle gives -1.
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
  // Without a usable buffer the result is the full length, not counting the terminating null, so a
  // caller can size its buffer first.
  if (!buffer || bufferMax <= 0) return length;
  // One byte is held back for the terminating null: "Restart" with a bufferMax of 5 copies "Rest"
  // and returns 4.
  int copied = std::min(length, bufferMax - 1);
  std::memcpy(buffer, found->text.data(), static_cast<std::size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}
