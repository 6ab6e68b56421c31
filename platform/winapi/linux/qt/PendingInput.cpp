/*
 * Commits the input method's text, then delivers queued key presses at once, leaving other posted
 * events queued.
 */
#include "qt/PendingInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>

namespace winapi {

void takePendingInput() {
  if (!QCoreApplication::instance()) return;
  QGuiApplication::inputMethod()->commit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::KeyPress);
}

}  // namespace winapi
