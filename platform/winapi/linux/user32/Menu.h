// HMENU on Linux: a list of items (text, command id, flags) shown as a QMenu when it pops up. Window
// managers keep their own title-bar menus, so each dialog carries its system menu as one of these.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class QPoint;
class QWidget;

namespace winapi {

class Menu {
public:
  struct Item {
    UINT flags = MF_STRING;
    UINT_PTR id = 0;
    std::string text;
  };

  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  static Menu* fromHandle(HMENU handle);
  HMENU handle() const { return reinterpret_cast<HMENU>(const_cast<Menu*>(this)); }

  void append(UINT flags, UINT_PTR id, const char* text);
  void setEnabled(UINT_PTR id, bool enabled);
  const std::vector<Item>& items() const { return m_items; }
  // Shows the menu at a point of the widget; a chosen item's id goes to onChoice.
  void popup(QWidget* owner, const QPoint& at, std::function<void(UINT_PTR)> onChoice) const;

private:
  std::vector<Item> m_items;
};

}  // namespace winapi
