// A window and the services every HWND answers: messages, text, state, focus, geometry, destruction.
#include "user32/Window.h"

#include "qt/InputBlock.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace winapi {
namespace {

// handles decides which HWND values are valid; byWidget leads from a Qt widget back to its Window.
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
  // The object's address becomes its handle from here on. The parent lists its children in order
  // of creation, which is also the order GetDlgItem searches.
  liveWindows().handles.insert(this);
  if (widget) liveWindows().byWidget[widget] = this;
  if (parent) parent->m_children.push_back(this);
}

Window::~Window() {
  while (!m_children.empty()) delete m_children.back();
  // Reached once the children are gone: each child's destructor takes it out of m_children, which
  // is what ends the loop above. From here messages to this handle are ignored.
  liveWindows().handles.erase(this);
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  if (QWidget* widget = m_widget.data()) {
    // The lookup entry goes before the widget, so fromWidget cannot return this dying window while
    // Qt tears the widget down.
    liveWindows().byWidget.erase(widget);
    silence(widget);
    delete widget;
  }
}

// The pointer is only compared with the live set, not followed, so a null or stale handle gives
// null.
Window* Window::fromHandle(HWND handle) {
  auto* window = reinterpret_cast<Window*>(handle);
  return liveWindows().handles.count(window) ? window : nullptr;
}

Window* Window::fromWidget(const QWidget* widget) {
  // Climbs the parents, because focus may sit on an inner widget that has no Window of its own;
  // the nearest ancestor with one answers.
  for (; widget; widget = widget->parentWidget()) {
    auto found = liveWindows().byWidget.find(widget);
    if (found != liveWindows().byWidget.end()) return found->second;
  }
  return nullptr;
}

// Qt activates windows when the platform says so, later; the Windows services do it at once.
// activateWindow() is the platform's request, and Qt 6.5 deprecated setActiveWindow() in its
// favour without any other call that takes effect at once: so both, the second kept quiet.
void Window::activate() const {
  QWidget* window = m_widget ? m_widget->window() : nullptr;
  if (!window || !window->isVisible()) return;
  window->activateWindow();
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      setText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    case WM_GETTEXT: {
      // wParam is the buffer size with the terminator. Zero must be refused here, since wParam - 1
      // would wrap to a huge count.
      if (wParam == 0 || !lParam) return 0;
      std::string bytes = text();
      // "Hello" with a wParam of 4 copies "Hel" and returns 3.
      std::size_t copied = std::min<std::size_t>(bytes.size(), wParam - 1);
      char* buffer = reinterpret_cast<char*>(lParam);
      std::memcpy(buffer, bytes.data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      // Counts bytes, not characters, and leaves out the terminator, so a caller needs one byte
      // more for its buffer.
      return static_cast<LRESULT>(text().size());
    case WM_SETREDRAW:
      // Enabling again schedules a repaint of the whole window, as InvalidateRect would.
      if (m_widget) m_widget->setUpdatesEnabled(wParam != 0);
      return 0;
    default:
      return 0;
  }
}

std::string Window::text() const { return m_text; }

void Window::setText(const std::string& bytes) { m_text = bytes; }

// Fills in the header and sends it to the parent, returning the parent's answer, or 0 without one.
// The parent gets the header's address, so a larger notification struct must begin with it; the
// send is synchronous, so it may live on the caller's stack.
LRESULT Window::notifyParent(NMHDR& header, UINT code) {
  header.hwndFrom = handle();
  header.idFrom = static_cast<UINT_PTR>(m_id);
  header.code = code;
  if (!m_parent) return 0;
  return SendMessageA(m_parent->handle(), WM_NOTIFY, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&header));
}

void Window::commandParent(WORD notificationCode) {
  if (!m_parent) return;
  // The id takes the low 16 bits and the code the high 16: id 5 with code 2 gives 0x00020005.
  SendMessageA(m_parent->handle(), WM_COMMAND, MAKEWPARAM(m_id, notificationCode), reinterpret_cast<LPARAM>(handle()));
}

// The object is deleted on return, so nothing may touch it after this call.
void Window::destroy() { destroyWindow(this); }

void destroyWindow(Window* window) {
  // Sent while the handle, the children and the widget still work, so the handler can use them.
  // The children get no WM_DESTROY from here; the destructor just deletes them.
  SendMessageA(window->handle(), WM_DESTROY, 0, 0);
  delete window;
}

}  // namespace winapi

using winapi::Window;

namespace {

QWidget* widgetOf(HWND handle) {
  Window* window = Window::fromHandle(handle);
  return window ? window->widget() : nullptr;
}

// The widget that has the keyboard focus, or would have it once its window is active again.
QWidget* focusedWidget() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  // A modal window comes before the active one. Its own focusWidget() remembers which child had
  // the focus even while the window is inactive.
  QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  return window ? window->focusWidget() : nullptr;
}

}  // namespace

// Runs the handler directly and returns its result. A 0 can also mean that the handle names no
// window, so callers that must tell the two apart check the handle first.
LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Window::fromHandle(handle);
  return window ? window->handleMessage(message, wParam, lParam) : 0;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Window* window = Window::fromHandle(dialog);
  if (!window) return nullptr;
  for (Window* child : window->children()) {
    // Direct children only, and child dialogs are passed over even if their id matches. With
    // duplicate ids the child made first wins.
    if (child->id() == id && !child->isDialog()) return child->handle();
  }
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND handle) {
  Window* window = Window::fromHandle(handle);
  return window ? window->id() : 0;
}

HWND WINAPI GetParent(HWND handle) {
  Window* window = Window::fromHandle(handle);
  return window && window->parent() ? window->parent()->handle() : nullptr;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (!Window::fromHandle(window)) return FALSE;
  // A null text travels as lParam 0, which the WM_SETTEXT handler turns into an empty string.
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int bufferMax) {
  // Must come before the cast: a negative size would become an enormous unsigned one and defeat
  // the limit in WM_GETTEXT.
  if (bufferMax <= 0) return 0;
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND window) { return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

// Returns whether the window was disabled before, as Windows does. A disabled control is drawn
// greyed; a top-level window only stops taking input.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  // Read before the change below, which would overwrite the answer.
  const bool wasDisabled = !IsWindowEnabled(window);
  if (widget->isWindow()) {
    winapi::InputBlock::setBlocked(*widget, enable == FALSE);
  } else {
    widget->setEnabled(enable != FALSE);
  }
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  QWidget* widget = widgetOf(window);
  // isEnabled() is also false when a parent widget is disabled. A blocked top-level window still
  // counts as enabled in Qt, so its block is asked for separately.
  return widget && widget->isEnabled() && !(widget->isWindow() && winapi::InputBlock::isBlocked(*widget));
}

// Returns whether the window was visible before.
BOOL WINAPI ShowWindow(HWND window, int showCommand) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  bool wasVisible = widget->isVisible();
  switch (showCommand) {
    case SW_HIDE: widget->hide(); break;
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: widget->showNormal(); break;
    default: widget->show(); break;
  }
  // Has to follow the switch, because activate() does nothing for a window that is not yet
  // visible.
  if (showCommand != SW_HIDE && showCommand != SW_MINIMIZE) Window::fromHandle(window)->activate();
  return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND window) {
  QWidget* widget = widgetOf(window);
  return widget && widget->isVisible();
}

BOOL WINAPI IsIconic(HWND window) {
  QWidget* widget = widgetOf(window);
  return widget && widget->isMinimized();
}

HWND WINAPI SetFocus(HWND handle) {
  // Taken before the focus moves. An unknown handle leaves the focus where it is and still returns
  // the current holder.
  HWND previous = GetFocus();
  if (Window* window = Window::fromHandle(handle)) {
    // The window is activated first, so that the focus set next takes effect at once and not when
    // the window later becomes active.
    window->activate();
    window->widget()->setFocus(Qt::OtherFocusReason);
  }
  return previous;
}

HWND WINAPI GetFocus() {
  // The focused widget may be an inner part of a control, and fromWidget turns it into the
  // control's own handle. With no focus the result is null.
  Window* window = Window::fromWidget(focusedWidget());
  return window ? window->handle() : nullptr;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  QWidget* widget = widgetOf(window);
  if (!widget || !rect) return FALSE;
  *rect = {0, 0, widget->width(), widget->height()};
  return TRUE;
}

// The whole window, whatever part was asked for: a repaint of more is never wrong, and Qt
// always paints the background first, so `erase` has nothing to choose.
BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  // Only schedules the repaint; Qt merges several requests into one paint event.
  widget->update();
  return TRUE;
}

BOOL WINAPI DestroyWindow(HWND handle) {
  Window* window = Window::fromHandle(handle);
  if (!window) return FALSE;
  // Frees the window and its children, so a second call with the same handle fails the check above
  // and returns FALSE.
  window->destroy();
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return Window::fromHandle(window) != nullptr; }
