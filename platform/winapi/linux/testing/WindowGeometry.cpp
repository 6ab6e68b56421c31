// Where a window lies on screen and what a dialog's units come to: only tests ask.
#include "user32/DialogWindow.h"
#include "user32/Window.h"

#include <QWidget>

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
  const winapi::Window* window = winapi::Window::fromHandle(handle);
  const QWidget* widget = window ? window->widget() : nullptr;
  if (!widget || !rect) return FALSE;
  const QRect frame =
      widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  *rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
  return TRUE;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  const winapi::DialogWindow* window = winapi::DialogWindow::fromHandle(dialog);
  if (!window || !rect) return FALSE;
  *rect = window->toPixels(*rect);
  return TRUE;
}
