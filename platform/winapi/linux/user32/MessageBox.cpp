// MessageBoxA as a modal QMessageBox with exactly the given text and caption, centred on its owner.
#include "user32/MessageBox.h"

#include "qt/Application.h"
#include "qt/QtText.h"
#include "user32/OwnedWindow.h"
#include "user32/Window.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

std::vector<std::pair<QMessageBox::StandardButton, int>> buttonsFor(UINT type) {
  switch (type & kButtonsMask) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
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

// Esc closes a box that has a Cancel button or only OK, as on Windows; a Yes/No box needs an answer.
QAbstractButton* escapeButtonOf(const QMessageBox& box) {
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) return cancel;
  return box.buttons().size() == 1 ? box.buttons().front() : nullptr;
}

// The system sizes a box to its caption as well: Qt measures only the text and the buttons. The
// caption also shares the title bar with the close button and the window manager's frame.
void fitCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  // Title fonts are often bold and larger: a quarter more, plus the icon, close button and margins.
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 5 / 4 + 5 * titleBar;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// Only the close button: no minimise or maximise, which window managers add to plain dialogs.
constexpr Qt::WindowFlags kBoxFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Qt centres a box by its size before the text is laid out and without its title bar; a box
// cannot be minimised.
class OwnerCentredBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (!event->spontaneous()) winapi::centreOnOwner(*this);
  }
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) winapi::undoMinimise(*this);
  }
};

}  // namespace

namespace winapi {

int showMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  ensureApplication();
  Window* ownerWindow = Window::fromHandle(owner);
  OwnerCentredBox box(iconFor(type), fromBytes(caption), fromBytes(text), QMessageBox::NoButton,
                  ownerWindow ? ownerWindow->widget() : nullptr, kBoxFlags);
  box.setTextFormat(Qt::PlainText);
  auto buttons = buttonsFor(type);
  for (const auto& [button, id] : buttons) box.addButton(button);
  box.setDefaultButton(buttons.front().first);
  box.setEscapeButton(escapeButtonOf(box));
  fitCaption(box);
  // With no window manager nobody else hands the keyboard back once the box is gone.
  const HWND focus = GetFocus();
  int chosen = box.exec();
  if (IsWindow(focus)) SetFocus(focus);
  for (const auto& [button, id] : buttons) {
    if (chosen == button) return id;
  }
  return buttons.back().second;
}

// A null caption gives "Error", as on Windows.
std::string boxCaption(LPCSTR caption) { return caption ? caption : "Error"; }

}  // namespace winapi
