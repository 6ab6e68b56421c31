#include "winapi_testing.h"

#include "user32/MessageBox.h"

namespace {

struct MessageBoxRecord {
  int autoAnswer = 0;
  int count = 0;
  std::string text;
  std::string caption;
  bool ownerVisible = false;
};

MessageBoxRecord& record() {
  static MessageBoxRecord last;
  return last;
}

int recordBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  MessageBoxRecord& last = record();
  last.text = text;
  last.caption = caption;
  last.ownerVisible = owner && IsWindowVisible(owner);
  ++last.count;
  return last.autoAnswer ? last.autoAnswer : winapi::showMessageBox(owner, text, caption, type);
}

// A test program that uses these hooks records every box from its start.
[[maybe_unused]] const bool kRecording = (winapi::setMessageBoxHandler(recordBox), true);

}  // namespace

void velmoraAutoAnswerMessageBoxes(int answer) { record().autoAnswer = answer; }
std::string velmoraLastMessageBoxText() { return record().text; }
std::string velmoraLastMessageBoxCaption() { return record().caption; }
int velmoraMessageBoxCount() { return record().count; }
bool velmoraLastMessageBoxOwnerVisible() { return record().ownerVisible; }
int velmoraBeepCount() { return winapi::beepCount(); }
