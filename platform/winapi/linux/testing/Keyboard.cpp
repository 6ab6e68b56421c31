// keybd_event: key presses and releases synthesised into the widget that has the keyboard, with
// the modifiers held down by earlier calls, as if typed. Shortcuts (mnemonics) are offered first.
#include "qt/Application.h"

#include <windows.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Qt's own hook for synthetic keys, which its test library uses too: offers a key to shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

// The text is what the key event carries as typed characters; it is empty for keys that type
// nothing, such as arrows and modifiers.
struct KeyMapping {
  BYTE virtualKey;
  Qt::Key key;
  const char* text;
};

const KeyMapping kKeys[] = {
    {VK_BACK, Qt::Key_Backspace, "\b"}, {VK_TAB, Qt::Key_Tab, "\t"}, {VK_RETURN, Qt::Key_Return, "\r"},
    {VK_ESCAPE, Qt::Key_Escape, "\x1b"}, {VK_SPACE, Qt::Key_Space, " "}, {VK_END, Qt::Key_End, ""},
    {VK_HOME, Qt::Key_Home, ""}, {VK_LEFT, Qt::Key_Left, ""}, {VK_UP, Qt::Key_Up, ""},
    {VK_RIGHT, Qt::Key_Right, ""}, {VK_DOWN, Qt::Key_Down, ""}, {VK_ADD, Qt::Key_Plus, "+"},
    {VK_SUBTRACT, Qt::Key_Minus, "-"}, {VK_F4, Qt::Key_F4, ""}, {VK_SHIFT, Qt::Key_Shift, ""}, {VK_CONTROL, Qt::Key_Control, ""},
    {VK_MENU, Qt::Key_Alt, ""},
};

// Kept for the life of the process: a modifier pressed and never released stays on for every later
// call, so a test has to send its releases.
Qt::KeyboardModifiers& heldModifiers() {
  static Qt::KeyboardModifiers held;
  return held;
}

// NoModifier tells keybd_event that the key leaves the held state alone.
Qt::KeyboardModifier modifierOf(BYTE virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: return Qt::ControlModifier;
    case VK_MENU: return Qt::AltModifier;
    default: return Qt::NoModifier;
  }
}

// Letters and digits are their own virtual keys.
bool translate(BYTE virtualKey, Qt::Key& key, QString& text) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    // Qt numbers these keys by the same ASCII codes, so the cast is enough: 0x41 becomes Key_A
    // with the text "a", or "A" while Shift is held. Digits have no case and keep their text
    // either way.
    key = static_cast<Qt::Key>(virtualKey);
    QChar character(virtualKey);
    text = heldModifiers() & Qt::ShiftModifier ? QString(character) : QString(character.toLower());
    return true;
  }
  for (const KeyMapping& mapping : kKeys) {
    if (mapping.virtualKey != virtualKey) continue;
    key = mapping.key;
    text = QString::fromLatin1(mapping.text);
    return true;
  }
  return false;
}

QWidget* keyboardTarget() {
  // An open popup takes the keyboard although the focus widget may still be the one beneath it, so
  // it is asked first. A popup or window without a focused child receives the key itself.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  if (window && window->focusWidget()) return window->focusWidget();
  return window;
}

}  // namespace

void WINAPI keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR) {
  winapi::ensureApplication();
  Qt::Key key;
  QString text;
  // A key with no translation is dropped before any state changes.
  if (!translate(virtualKey, key, text)) return;
  bool release = (flags & KEYEVENTF_KEYUP) != 0;
  Qt::KeyboardModifier modifier = modifierOf(virtualKey);
  // Updated before the target is sought, so a release clears the modifier even when no window is
  // there to receive it. The event for pressing Shift therefore already carries Shift, and the one
  // for its release no longer does.
  if (modifier != Qt::NoModifier) heldModifiers().setFlag(modifier, !release);
  QWidget* target = keyboardTarget();
  if (!target) return;
  Qt::KeyboardModifiers modifiers = heldModifiers();
  // Only presses can trigger a shortcut. With Alt held by an earlier call, F is offered as Alt+F;
  // if a shortcut takes it, the widget gets no press event, though the later release is still
  // sent.
  if (!release && qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text)) return;
  QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, modifiers, text);
  // The event is delivered before this returns, so a test can look at the result at once.
  QApplication::sendEvent(target, &event);
}
