// Nothing else may go in this file: a test program links its own MessageBoxA and MessageBeep
// instead, and any other definition here would clash with or drag in these two.
#include "user32/MessageBox.h"

#include <QApplication>

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return winapi::showMessageBox(owner, text ? text : "", winapi::boxCaption(caption), type);
}

BOOL WINAPI MessageBeep(UINT) {
  QApplication::beep();
  return TRUE;
}
