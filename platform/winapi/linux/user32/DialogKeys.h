// The dialog manager's keys: Enter gives the default command, Esc IDCANCEL, Alt+Space (and
// Shift+F10, the Menu key) opens the system menu, Alt+F4 is the close box and Alt with a letter or
// digit a mnemonic. Seen before the focused control, like IsDialogMessage.
#pragma once

#include <QObject>

class QKeyEvent;

namespace winapi {

class DialogKeys : public QObject {
public:
  // Installs the one filter on the application, once.
  static void install();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  static bool holdsMnemonic(QObject* watched, QKeyEvent* key);
};

}  // namespace winapi
