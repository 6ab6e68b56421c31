// MessageBoxA and MessageBeep of a test program, in place of user32/MessageBoxCalls.cpp: every box
// is recorded, and answered at once when the test asks for that.
#include "winapi_testing.h"

#include "user32/MessageBox.h"

#include <QApplication>

namespace {

struct MessageBoxRecord {
  int autoAnswer = 0;
  int count = 0;
  int beeps = 0;
  std::string text;
  std::string caption;
  bool ownerVisible = false;
};

MessageBoxRecord& record() {
  static MessageBoxRecord last;
  return last;
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRecord& last = record();
  last.text = text ? text : "";
  last.caption = winapi::boxCaption(caption);
  last.ownerVisible = owner && IsWindowVisible(owner);
  ++last.count;
  return last.autoAnswer ? last.autoAnswer : winapi::showMessageBox(owner, last.text, last.caption, type);
}

BOOL WINAPI MessageBeep(UINT) {
  ++record().beeps;
  QApplication::beep();
  return TRUE;
}

void velmoraAutoAnswerMessageBoxes(int answer) { record().autoAnswer = answer; }
std::string velmoraLastMessageBoxText() { return record().text; }
std::string velmoraLastMessageBoxCaption() { return record().caption; }
int velmoraMessageBoxCount() { return record().count; }
bool velmoraLastMessageBoxOwnerVisible() { return record().ownerVisible; }
int velmoraBeepCount() { return record().beeps; }
