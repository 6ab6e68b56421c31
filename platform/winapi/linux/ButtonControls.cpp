#include "ButtonControls.h"

#include "QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

namespace winapi {
namespace {

constexpr DWORD kButtonKindMask = 0x0F;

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

class ManualCheckBox : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

protected:
  void nextCheckState() override {}
};

}  // namespace

PushButtonControl::PushButtonControl(const ControlSpec& spec, Window* parent, QWidget* parentWidget)
    : Window(new MnemonicButton(parentWidget), parent, spec.id, spec.style, spec.exStyle) {
  auto* button = static_cast<QPushButton*>(widget());
  button->setAutoDefault(false);
  button->setDefault(isDefault());
  setText(spec.text);
  QObject::connect(button, &QPushButton::clicked, button, [this] { commandParent(BN_CLICKED); });
}

bool PushButtonControl::isDefault() const { return (style() & kButtonKindMask) == BS_DEFPUSHBUTTON; }

std::string PushButtonControl::text() const { return toBytes(static_cast<QPushButton*>(widget())->text()); }

void PushButtonControl::setText(const std::string& bytes) { static_cast<QPushButton*>(widget())->setText(fromBytes(bytes)); }

CheckBoxControl::CheckBoxControl(const ControlSpec& spec, Window* parent, QWidget* parentWidget)
    : Window((spec.style & kButtonKindMask) == BS_AUTOCHECKBOX ? new QCheckBox(parentWidget) : new ManualCheckBox(parentWidget),
             parent, spec.id, spec.style, spec.exStyle) {
  auto* box = static_cast<QCheckBox*>(widget());
  setText(spec.text);
  QObject::connect(box, &QCheckBox::clicked, box, [this] { commandParent(BN_CLICKED); });
}

LRESULT CheckBoxControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = static_cast<QCheckBox*>(widget());
  switch (message) {
    case BM_GETCHECK:
      return box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      box->setChecked(wParam == BST_CHECKED);
      return 0;
    default:
      return Window::handleMessage(message, wParam, lParam);
  }
}

std::string CheckBoxControl::text() const { return toBytes(static_cast<QCheckBox*>(widget())->text()); }

void CheckBoxControl::setText(const std::string& bytes) { static_cast<QCheckBox*>(widget())->setText(fromBytes(bytes)); }

GroupBoxControl::GroupBoxControl(const ControlSpec& spec, Window* parent, QWidget* parentWidget)
    : Window(new QGroupBox(parentWidget), parent, spec.id, spec.style, spec.exStyle) {
  // A group box only frames its neighbours: it must neither cover them nor take their clicks.
  widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget()->lower();
  setText(spec.text);
}

std::string GroupBoxControl::text() const { return toBytes(static_cast<QGroupBox*>(widget())->title()); }

void GroupBoxControl::setText(const std::string& bytes) { static_cast<QGroupBox*>(widget())->setTitle(fromBytes(bytes)); }

Window* makeButtonControl(const ControlSpec& spec, Window* parent, QWidget* parentWidget) {
  switch (spec.style & kButtonKindMask) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return new CheckBoxControl(spec, parent, parentWidget);
    case BS_GROUPBOX:
      return new GroupBoxControl(spec, parent, parentWidget);
    default:
      return new PushButtonControl(spec, parent, parentWidget);
  }
}

}  // namespace winapi
