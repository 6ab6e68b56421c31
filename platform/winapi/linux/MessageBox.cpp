// MessageBoxA as a modal QMessageBox with exactly the given text and caption.
#include "Application.h"
#include "QtText.h"
#include "Window.h"
#include "testing/winapi_testing.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

// The button set and the icon share one type value: 0x24 splits into 0x04, MB_YESNO, and 0x20,
// MB_ICONQUESTION.
constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

struct MessageBoxRecord {
  // Zero means that boxes are really shown; another value is returned in their place.
  int autoAnswer = 0;
  int count = 0;
  std::string text;
  std::string caption;
};

MessageBoxRecord& record() {
  static MessageBoxRecord last;
  return last;
}

// The order matters: MessageBoxA uses the last entry for Escape and as its fallback answer. Yes/No
// therefore answers IDNO on Escape, and a lone OK answers IDOK.
std::vector<std::pair<QMessageBox::StandardButton, int>> buttonsFor(UINT type) {
  switch (type & kButtonsMask) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    default: return {{QMessageBox::Ok, IDOK}};
  }
}

QMessageBox::Icon iconFor(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

void velmoraAutoAnswerMessageBoxes(int answer) { record().autoAnswer = answer; }
std::string velmoraLastMessageBoxText() { return record().text; }
std::string velmoraLastMessageBoxCaption() { return record().caption; }
int velmoraMessageBoxCount() { return record().count; }

// A null caption gives "Error", as on Windows.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRecord& last = record();
  // Recorded before the automatic answer is considered, so the text, caption and count cover shown
  // and suppressed boxes alike.
  last.text = text ? text : "";
  last.caption = caption ? caption : "Error";
  ++last.count;
  // Leaves before any Qt object is made. The answer is not compared with the buttons that the type
  // offers.
  if (last.autoAnswer) return last.autoAnswer;
  winapi::ensureApplication();
  winapi::Window* ownerWindow = winapi::Window::fromHandle(owner);
  QMessageBox box(iconFor(type), winapi::fromBytes(last.caption), winapi::fromBytes(last.text), QMessageBox::NoButton,
                  ownerWindow ? ownerWindow->widget() : nullptr);
  // Otherwise Qt might take text that looks like markup for rich text and not show it literally.
  box.setTextFormat(Qt::PlainText);
  auto buttons = buttonsFor(type);
  for (const auto& [button, id] : buttons) box.addButton(button);
  box.setEscapeButton(box.button(buttons.back().first));
  int chosen = box.exec();
  // Translates Qt's button value back to the Windows id that the caller expects.
  for (const auto& [button, id] : buttons) {
    if (chosen == button) return id;
  }
  return buttons.back().second;
}
