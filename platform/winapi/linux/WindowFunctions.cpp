// The window services every HWND answers: messages, text, state, focus, geometry, painting.
#include "DialogWindow.h"
#include "PaintSession.h"

#include <QApplication>
#include <QWidget>

using winapi::Window;

namespace {

QWidget* widgetOf(HWND handle) {
  Window* window = Window::fromHandle(handle);
  return window ? window->widget() : nullptr;
}

// Adds the width to the left edge because QRect::right() is one less: left 10 and width 100 give
// right() 109, while a RECT needs 110.
RECT toRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

// The widget that has the keyboard focus, or would have it once its window is active again.
QWidget* focusedWidget() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  // A modal widget comes before the active window. Its focusWidget() remembers the child that last
  // had the focus, even while the application is inactive.
  QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  return window ? window->focusWidget() : nullptr;
}

}  // namespace

// Calls the handler directly, so the message has been handled on return. An unknown handle gives
// 0, which a handler may also return.
LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Window::fromHandle(handle);
  return window ? window->handleMessage(message, wParam, lParam) : 0;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Window* window = Window::fromHandle(dialog);
  if (!window) return nullptr;
  for (Window* child : window->children()) {
    // Searches direct children only. A dialog can be a child of another dialog, and its id must
    // not be mistaken for that of a control.
    if (child->id() == id && !dynamic_cast<winapi::DialogWindow*>(child)) return child->handle();
  }
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND handle) {
  Window* window = Window::fromHandle(handle);
  return window ? window->id() : 0;
}

// Null for an unknown handle as well as for a window without a parent.
HWND WINAPI GetParent(HWND handle) {
  Window* window = Window::fromHandle(handle);
  return window && window->parent() ? window->parent()->handle() : nullptr;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (!Window::fromHandle(window)) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int bufferMax) {
  // Rejected before the cast to WPARAM, which would turn a negative size into a huge one.
  if (bufferMax <= 0) return 0;
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND window) { return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

// Returns whether the window was disabled before, as Windows does.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  bool wasDisabled = !widget->isEnabled();
  widget->setEnabled(enable != FALSE);
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  QWidget* widget = widgetOf(window);
  return widget && widget->isEnabled();
}

// Returns whether the window was visible before.
BOOL WINAPI ShowWindow(HWND window, int showCommand) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  // Read before the switch changes it, since the caller is told the earlier state.
  bool wasVisible = widget->isVisible();
  switch (showCommand) {
    case SW_HIDE: widget->hide(); break;
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: widget->showNormal(); break;
    default: widget->show(); break;
  }
  // Comes after the switch because activate() ignores a window that is not yet visible. Hiding and
  // minimising must not bring the window forward.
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
  // Asked first, because activating the window can already move the focus. An unknown handle
  // leaves the focus alone and still returns its holder.
  HWND previous = GetFocus();
  if (Window* window = Window::fromHandle(handle)) {
    window->activate();
    window->widget()->setFocus(Qt::OtherFocusReason);
  }
  return previous;
}

HWND WINAPI GetFocus() {
  // The focus may sit on a widget inside a control; fromWidget climbs to the window that has a
  // handle. Null when the focus is on none of these windows.
  Window* window = Window::fromWidget(focusedWidget());
  return window ? window->handle() : nullptr;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  QWidget* widget = widgetOf(window);
  if (!widget || !rect) return FALSE;
  *rect = {0, 0, widget->width(), widget->height()};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  QWidget* widget = widgetOf(window);
  if (!widget || !rect) return FALSE;
  // Both cases give screen coordinates. A top-level window includes its title bar and borders; a
  // child is placed by mapping its corner to the screen.
  QRect frame = widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  *rect = toRect(frame);
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  // update() only schedules painting, and Qt merges several requests into one paint event. A null
  // rect marks the whole widget.
  if (rect) {
    widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  } else {
    widget->update();
  }
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND window) {
  QWidget* widget = widgetOf(window);
  if (!widget) return FALSE;
  // Unlike update(), repaint() paints a visible widget before it returns.
  widget->repaint();
  return TRUE;
}

// Serves dialogs only; other windows get null. The dialog's paint session supplies the context,
// and the matching EndPaint must name the same window, since that is how it finds the session
// again.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  winapi::DialogWindow* dialog = winapi::DialogWindow::fromHandle(window);
  if (!dialog || !paint) return nullptr;
  return dialog->paintSession()->begin(*paint);
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  winapi::DialogWindow* dialog = winapi::DialogWindow::fromHandle(window);
  if (!dialog || !paint) return FALSE;
  dialog->paintSession()->end(*paint);
  return TRUE;
}
