/*
 * FromHandle returns a wrapper owned by a map that is built on first use, so callers must not
 * delete it; the other methods pass the wrapped handle to the system.
 */
#include "Menu.h"

#include "HandleMap.h"

namespace {

AfxHandleMap<HMENU, CMenu, &CMenu::m_hMenu>& menuMap() {
  static AfxHandleMap<HMENU, CMenu, &CMenu::m_hMenu> map;
  return map;
}

}  // namespace

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  return menuMap().lookup(hMenu);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) {
  return ::AppendMenu(m_hMenu, flags, idNewItem, newItem);
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
