/*
 * Turns key presses in a dialog into dialog actions from one application-wide event filter. For
 * each press, dialogOf finds the dialog behind the widget, and eventFilter calls Enter, Escape,
 * system menu or close on it. Keys it does not handle go on to the widget.
 */
#include "DialogKeys.h"

#include "DialogWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace winapi {
namespace {

DialogWindow* dialogOf(QObject* watched) {
  // An open popup, such as a menu, gets its own Enter and Escape.
  if (!watched->isWidgetType() || QApplication::activePopupWidget()) return nullptr;
  return dynamic_cast<DialogWindow*>(Window::fromWidget(static_cast<QWidget*>(watched)->window()));
}

}  // namespace

void DialogKeys::install() {
  static DialogKeys* filter = nullptr;
  if (filter) return;
  filter = new DialogKeys;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  DialogWindow* dialog = dialogOf(watched);
  if (!dialog) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Without this mask, a keypad flag would defeat the exact Alt comparisons below. Shift does not
  // stop a key from being plain.
  Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  bool plain = (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0;
  if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    dialog->pressEnter();
  } else if (plain && key->key() == Qt::Key_Escape) {
    dialog->pressEscape();
  } else if (modifiers == Qt::AltModifier && key->key() == Qt::Key_Space) {
    dialog->openSystemMenu();
  } else if (modifiers == Qt::AltModifier && key->key() == Qt::Key_F4) {
    dialog->closeBox();
  } else {
    return false;
  }
  return true;
}

}  // namespace winapi
