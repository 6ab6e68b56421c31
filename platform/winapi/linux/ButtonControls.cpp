/*
 * Wraps Qt widgets as the three kinds of Windows button and gives them Windows behaviour.
 * makeButtonControl picks the kind from the low style bits, and the chosen constructor creates the
 * widget, hands it to the Window base and sets the text. Clicks on push buttons and check boxes go
 * to the parent as BN_CLICKED through commandParent, while a group box sends nothing. Text is kept
 * in the widget itself and converted between bytes and Qt strings on each access.
 */
#include "ButtonControls.h"

#include "QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace winapi {
namespace {

// Removes the general style bits before the kind is compared: WS_CHILD | WS_VISIBLE | WS_TABSTOP |
// BS_AUTOCHECKBOX is 0x50010003, which leaves 3.
constexpr DWORD kButtonKindMask = 0x0F;

// Qt animates a button pressed by its mnemonic and clicks it a moment later; Windows clicks at once.
class MnemonicButton : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  // Returning without the base class is what skips the animation. click() still emits clicked, so
  // a mnemonic reaches the parent the same way as the mouse, and it does nothing on a disabled
  // button.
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
  // Qt calls this on a click to change the tick. Left empty, the tick stays as it is, but clicked
  // is still emitted and the program can answer with BM_SETCHECK.
  void nextCheckState() override {}
};

// A group box drawn as Windows draws one: the frame's top line runs through the middle of the
// title, which leaves the box's whole height to the controls it frames (Qt's styles put the title
// above the frame).
class FrameWithTitle : public QWidget {
public:
  using QWidget::QWidget;

  void setTitle(const QString& title) {
    m_title = title;
    update();
  }
  const QString& title() const { return m_title; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // With a font 16 pixels high the frame's top line lies at y = 8, the middle of the title.
    int textHeight = fontMetrics().height();
    // An etched line: a shadow with a light line inside it.
    QRect frame = rect().adjusted(0, textHeight / 2, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    // Drawn second, so the shadow wins where the two rectangles cross.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    // Used for measuring only. Drawing takes m_title, in which TextShowMnemonic itself turns &&
    // into one &.
    QString shown = QString(m_title).replace("&&", "&");
    if (shown.isEmpty()) return;
    QRect text(kTitleIndent, 0, fontMetrics().horizontalAdvance(shown) + 4, textHeight);
    // Wipes the top line behind the title, so it must come after the frame and before the text.
    painter.fillRect(text, palette().window());
    style()->drawItemText(&painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), m_title,
                          QPalette::WindowText);
  }

private:
  static constexpr int kTitleIndent = 6;
  QString m_title;
};

}  // namespace

PushButtonControl::PushButtonControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget)
    : Window(new MnemonicButton(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  auto* button = static_cast<QPushButton*>(widget());
  // A push button inside a QDialog is auto-default unless told otherwise, and could take over
  // Enter from the button the template marks as default.
  button->setAutoDefault(false);
  button->setDefault(isDefault());
  setText(entry.text);
  QObject::connect(button, &QPushButton::clicked, button, [this] { commandParent(BN_CLICKED); });
}

bool PushButtonControl::isDefault() const { return (style() & kButtonKindMask) == BS_DEFPUSHBUTTON; }

std::string PushButtonControl::text() const { return toBytes(static_cast<QPushButton*>(widget())->text()); }

void PushButtonControl::setText(const std::string& bytes) { static_cast<QPushButton*>(widget())->setText(fromBytes(bytes)); }

CheckBoxControl::CheckBoxControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget)
    : Window((entry.style & kButtonKindMask) == BS_AUTOCHECKBOX ? new QCheckBox(parentWidget) : new ManualCheckBox(parentWidget),
             parent, entry.id, entry.style, entry.exStyle) {
  auto* box = static_cast<QCheckBox*>(widget());
  setText(entry.text);
  // Listens to clicked and not toggled: setChecked does not emit clicked, so BM_SETCHECK sends no
  // BN_CLICKED back to the program.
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

GroupBoxControl::GroupBoxControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget)
    : Window(new FrameWithTitle(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  // A group box only frames its neighbours: it must neither cover them nor take their clicks.
  widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Puts the frame beneath the siblings that exist by now. Those made later are stacked above it
  // anyway.
  widget()->lower();
  setText(entry.text);
}

std::string GroupBoxControl::text() const { return toBytes(static_cast<FrameWithTitle*>(widget())->title()); }

void GroupBoxControl::setText(const std::string& bytes) { static_cast<FrameWithTitle*>(widget())->setTitle(fromBytes(bytes)); }

Window* makeButtonControl(const ControlSpec& entry, Window* parent, QWidget* parentWidget) {
  switch (entry.style & kButtonKindMask) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return new CheckBoxControl(entry, parent, parentWidget);
    case BS_GROUPBOX:
      return new GroupBoxControl(entry, parent, parentWidget);
    // Catches both push button kinds, 0 and 1, and also every kind not named above.
    default:
      return new PushButtonControl(entry, parent, parentWidget);
  }
}

}  // namespace winapi
