/*
 * Forms the base of the windows: it ties a Window to its Qt widget, its parent and its children,
 * and handles the text messages. Constructor and destructor maintain two shared tables, one that
 * validates handles and one that leads from widgets to windows. A parent owns its children and
 * deletes them with itself. Events in a control travel up as WM_NOTIFY or WM_COMMAND messages to
 * the parent.
 */
#include "Window.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace winapi {
namespace {

struct LiveWindows {
  std::unordered_set<const Window*> handles;
  std::unordered_map<const QWidget*, Window*> byWidget;
};

LiveWindows& liveWindows() {
  static LiveWindows live;
  return live;
}

// Keeps the widget quiet while it dies: its signals would reach a window already half destroyed.
void silence(QWidget* widget) {
  widget->blockSignals(true);
  for (QObject* child : widget->findChildren<QObject*>()) child->blockSignals(true);
}

}  // namespace

Window::Window(QWidget* widget, Window* parent, int id, DWORD style, DWORD exStyle)
    : m_widget(widget), m_parent(parent), m_id(id), m_style(style), m_exStyle(exStyle) {
  liveWindows().handles.insert(this);
  if (widget) liveWindows().byWidget[widget] = this;
  if (parent) parent->m_children.push_back(this);
}

Window::~Window() {
  while (!m_children.empty()) delete m_children.back();
  // From here on the handle no longer resolves, so messages sent during the rest of the teardown
  // find no window.
  liveWindows().handles.erase(this);
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  if (QWidget* widget = m_widget.data()) {
    liveWindows().byWidget.erase(widget);
    silence(widget);
    delete widget;
  }
}

Window* Window::fromHandle(HWND handle) {
  auto* window = reinterpret_cast<Window*>(handle);
  // Looks the pointer up by value, so a handle of a destroyed window is not dereferenced.
  return liveWindows().handles.count(window) ? window : nullptr;
}

Window* Window::fromWidget(const QWidget* widget) {
  // Climbs through the parents, so a widget inside a control resolves to the window of that
  // control. Null gives null.
  for (; widget; widget = widget->parentWidget()) {
    auto found = liveWindows().byWidget.find(widget);
    if (found != liveWindows().byWidget.end()) return found->second;
  }
  return nullptr;
}

// Qt activates windows when the platform says so, later; the Windows services do it at once.
void Window::activate() const {
  QWidget* window = m_widget ? m_widget->window() : nullptr;
  if (!window || !window->isVisible()) return;
  window->activateWindow();
  QApplication::setActiveWindow(window);
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      setText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    case WM_GETTEXT: {
      // A size of zero must stop here, as wParam - 1 would wrap round to a huge count.
      if (wParam == 0 || !lParam) return 0;
      std::string bytes = text();
      // wParam counts the terminating null: "Hello" with a size of 5 copies "Hell" and returns 4.
      std::size_t copied = std::min<std::size_t>(bytes.size(), wParam - 1);
      char* buffer = reinterpret_cast<char*>(lParam);
      std::memcpy(buffer, bytes.data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text().size());
    default:
      return 0;
  }
}

std::string Window::text() const { return m_text; }

void Window::setText(const std::string& bytes) { m_text = bytes; }

// The message is handled before SendMessageA returns, so the header may live on the caller's
// stack. The result is the parent's reply, or 0 without a parent.
LRESULT Window::notifyParent(NMHDR& header, UINT code) {
  header.hwndFrom = handle();
  header.idFrom = static_cast<UINT_PTR>(m_id);
  header.code = code;
  if (!m_parent) return 0;
  return SendMessageA(m_parent->handle(), WM_NOTIFY, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&header));
}

void Window::commandParent(WORD notificationCode) {
  if (!m_parent) return;
  // The id goes in the low word and the code in the high word: id 1001 with code 1 gives
  // 0x000103E9.
  SendMessageA(m_parent->handle(), WM_COMMAND, MAKEWPARAM(m_id, notificationCode), reinterpret_cast<LPARAM>(handle()));
}

}  // namespace winapi
