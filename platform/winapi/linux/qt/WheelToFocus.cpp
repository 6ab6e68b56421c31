/*
 * Redirects wheel events from an unfocused widget to the focused widget of the same window, and
 * drops them when there is none.
 */
#include "qt/WheelToFocus.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace winapi {

void WheelToFocus::install(QWidget* widget) { widget->installEventFilter(new WheelToFocus(widget)); }

bool WheelToFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->hasFocus()) return false;
  QWidget* focused = QApplication::focusWidget();
  if (focused && focused != widget && focused->window() == widget->window()) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // The position must be in the receiver's coordinates, so it is mapped from the global one
    // instead of copied.
    const QPointF at = focused->mapFromGlobal(wheel->globalPosition());
    QWheelEvent forwarded(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                          wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
    QApplication::sendEvent(focused, &forwarded);
  }
  // Consumed even when nothing was forwarded, or the list would still turn.
  return true;
}

}  // namespace winapi
