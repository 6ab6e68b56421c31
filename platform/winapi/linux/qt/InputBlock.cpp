/*
 * Swallows input events for widgets whose window carries a blocked mark, a dynamic property that
 * setBlocked writes and one application-wide event filter reads, so no list of blocked windows is
 * kept.
 */
#include "qt/InputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace winapi {
namespace {

constexpr char kBlocked[] = "velmoraInputBlocked";

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

}  // namespace

// One filter for the whole application sees the events of every control of a blocked window.
void InputBlock::setBlocked(QWidget& window, bool blocked) {
  // Created by the first call and left installed, so later calls only change the property. The
  // QApplication must already exist here.
  static InputBlock* filter = [] {
    auto* created = new InputBlock;
    QApplication::instance()->installEventFilter(created);
    return created;
  }();
  (void)filter;
  window.setProperty(kBlocked, blocked);
}

bool InputBlock::isBlocked(const QWidget& window) { return window.property(kBlocked).toBool(); }

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
  if (!isInput(event->type()) || !watched->isWidgetType()) return false;
  // The mark sits on the top-level window, so a press on a nested button is looked up through
  // window().
  const QWidget* window = static_cast<QWidget*>(watched)->window();
  return window && isBlocked(*window);
}

}  // namespace winapi
