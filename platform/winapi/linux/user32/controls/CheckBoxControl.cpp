#include "user32/controls/CheckBoxControl.h"

#include "qt/QtText.h"
#include "user32/controls/ButtonClass.h"

#include <QAccessible>
#include <QCheckBox>

namespace winapi {
namespace {

class ManualCheckBox : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

protected:
  // Qt calls this on a click before it emits clicked(). Doing nothing keeps the mark, yet the
  // parent still gets BN_CLICKED and can answer with BM_SETCHECK.
  void nextCheckState() override {}
};

}  // namespace

CheckBoxControl::CheckBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(buttonKind(entry.style) == BS_AUTOCHECKBOX ? new QCheckBox(parentWidget) : new ManualCheckBox(parentWidget),
             parent, entry.id, entry.style, entry.exStyle) {
  auto* box = static_cast<QCheckBox*>(widget());
  setText(entry.text);
  QObject::connect(box, &QCheckBox::clicked, box, [this] { commandParent(BN_CLICKED); });
}

LRESULT CheckBoxControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = static_cast<QCheckBox*>(widget());
  switch (message) {
    case BM_GETCHECK:
      return box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // setChecked() does not emit clicked(), so a mark set by message sends no BN_CLICKED.
      box->setChecked(wParam == BST_CHECKED);
      return 0;
    default:
      return Window::handleMessage(message, wParam, lParam);
  }
}

std::string CheckBoxControl::text() const { return toBytes(static_cast<QCheckBox*>(widget())->text()); }

void CheckBoxControl::setText(const std::string& bytes) { static_cast<QCheckBox*>(widget())->setText(fromBytes(bytes)); }

// Worded as the reader words a check box, the name without its mnemonic's ampersand.
QString CheckBoxControl::indicatorSpeech() const {
  auto* box = static_cast<QCheckBox*>(widget());
  if (box->isEnabled()) return {};
  const QString name = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
  return name + (box->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" not checked"));
}

}  // namespace winapi
