// A menu handle's wrapper; the system menu comes through FromHandle.
#pragma once

#include <windows.h>

class CMenu {
public:
  CMenu() = default;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;

  // A wrapper the library keeps for the handle; null for a null handle.
  static CMenu* FromHandle(HMENU hMenu);
  operator HMENU() const { return m_hMenu; }

  BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
};
