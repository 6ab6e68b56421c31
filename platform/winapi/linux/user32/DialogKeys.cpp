#include "user32/DialogKeys.h"

#include "user32/DialogWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace winapi {
namespace {

// The dialog whose own top-level window holds the widget. A message box is a top-level window of
// its own: the dialog that owns it must not take its keys.
DialogWindow* dialogOf(QWidget* topLevel) {
  auto* dialog = dynamic_cast<DialogWindow*>(Window::fromWidget(topLevel));
  return dialog && dialog->widget() == topLevel ? dialog : nullptr;
}

bool isPlain(Qt::KeyboardModifiers modifiers) {
  return (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0;
}

// Window managers take Alt+Space for their own menu: Shift+F10 and the Menu key still reach ours.
bool opensSystemMenu(Qt::KeyboardModifiers modifiers, int key) {
  return (modifiers == Qt::ShiftModifier && key == Qt::Key_F10) || (isPlain(modifiers) && key == Qt::Key_Menu);
}

// A window that is not one of our dialogs (a message box) handles Enter and Esc itself; the
// close box and the system-menu keys must not reach the window behind it.
bool otherWindowKey(QWidget* topLevel, Qt::KeyboardModifiers modifiers, int key) {
  if (modifiers != Qt::AltModifier) return false;
  if (key == Qt::Key_F4) {
    topLevel->close();
    return true;
  }
  return key == Qt::Key_Space;
}

// While a modal window is up (a message box, the About box) the windows behind it take no keys,
// as a disabled owner takes none on Windows.
bool isBehindModal(const QWidget* topLevel) {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != topLevel;
}

// The dialog's button whose & marks this key (Alt with it, Shift or not); its captions carry none.
QAbstractButton* mnemonicTarget(QWidget* topLevel, const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (modifiers != Qt::AltModifier) return nullptr;
  for (QAbstractButton* button : topLevel->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || !button->isEnabled()) continue;
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (!mnemonic.isEmpty() && mnemonic[0].key() == key->key()) return button;
  }
  return nullptr;
}

}  // namespace

void DialogKeys::install() {
  static DialogKeys* filter = nullptr;
  if (filter) return;
  filter = new DialogKeys;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

// Qt offers a key to its shortcuts before any event filter sees it, while a screen reader's key
// listener holds the keys typed before it back: a mnemonic would overtake them. So a dialog's
// mnemonic keys come as key presses, in their order, and press their button from here.
bool DialogKeys::holdsMnemonic(QObject* watched, QKeyEvent* key) {
  QWidget* topLevel = static_cast<QWidget*>(watched)->window();
  if (!dialogOf(topLevel) || !mnemonicTarget(topLevel, key)) return false;
  key->accept();
  return true;
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
  const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (!keyEvent || !watched->isWidgetType() || QApplication::activePopupWidget()) return false;
  if (event->type() == QEvent::ShortcutOverride) return holdsMnemonic(watched, static_cast<QKeyEvent*>(event));
  QWidget* topLevel = static_cast<QWidget*>(watched)->window();
  if (isBehindModal(topLevel)) return true;
  auto* key = static_cast<QKeyEvent*>(event);
  Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  DialogWindow* dialog = dialogOf(topLevel);
  if (!dialog) return otherWindowKey(topLevel, modifiers, key->key());
  bool plain = isPlain(modifiers);
  if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    dialog->pressEnter();
  } else if (plain && key->key() == Qt::Key_Escape) {
    dialog->pressEscape();
  } else if (modifiers == Qt::AltModifier && key->key() == Qt::Key_Space) {
    SendMessageA(dialog->handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
  } else if (opensSystemMenu(modifiers, key->key())) {
    // As Windows asks for a menu from the keyboard: no point, the focused control as the source.
    SendMessageA(dialog->handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetFocus()), -1);
  } else if (modifiers == Qt::AltModifier && key->key() == Qt::Key_F4) {
    dialog->closeBox();
  } else if (QAbstractButton* button = mnemonicTarget(topLevel, key)) {
    button->click();
  } else {
    return false;
  }
  return true;
}

}  // namespace winapi
