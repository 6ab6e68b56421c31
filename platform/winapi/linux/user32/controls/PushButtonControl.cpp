#include "user32/controls/PushButtonControl.h"

#include "qt/QtText.h"
#include "user32/controls/ButtonClass.h"

#include <QEvent>
#include <QPushButton>

namespace winapi {
namespace {

// Qt animates a button pressed by its mnemonic and clicks it a moment later; Windows clicks at once.
class MnemonicButton : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return QPushButton::event(event);
    click();
    return true;
  }
};

}  // namespace

PushButtonControl::PushButtonControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(new MnemonicButton(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  auto* button = static_cast<QPushButton*>(widget());
  button->setAutoDefault(false);
  button->setDefault(isDefaultPushButton());
  setText(entry.text);
  QObject::connect(button, &QPushButton::clicked, button, [this] { commandParent(BN_CLICKED); });
}

// The kind is compared as a whole, because other kinds share its bit: BS_DEFPUSHBUTTON is 1 and
// BS_AUTOCHECKBOX is 3.
bool PushButtonControl::isDefaultPushButton() const { return buttonKind(style()) == BS_DEFPUSHBUTTON; }

std::string PushButtonControl::text() const { return toBytes(static_cast<QPushButton*>(widget())->text()); }

void PushButtonControl::setText(const std::string& bytes) { static_cast<QPushButton*>(widget())->setText(fromBytes(bytes)); }

}  // namespace winapi
