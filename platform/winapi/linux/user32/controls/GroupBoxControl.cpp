#include "user32/controls/GroupBoxControl.h"

#include "qt/QtText.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace winapi {
namespace {

// A group box drawn as Windows draws one: the frame's top line runs through the middle of the
// title, which leaves the box's whole height to the controls it frames (Qt's styles put the title
// above the frame). A label to screen readers, of the field it frames (its buddy).
class FrameWithTitle : public QLabel {
public:
  using QLabel::QLabel;

  void setTitle(const QString& title) {
    m_title = title;
    setText(QString(title).remove(QLatin1Char('&')));
    update();
  }
  const QString& title() const { return m_title; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    int textHeight = fontMetrics().height();
    // An etched line: a shadow with a light line inside it.
    QRect frame = rect().adjusted(0, textHeight / 2, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    QString shown = QString(m_title).replace("&&", "&");
    if (shown.isEmpty()) return;
    QRect text(kTitleIndent, 0, fontMetrics().horizontalAdvance(shown) + 4, textHeight);
    painter.fillRect(text, palette().window());
    style()->drawItemText(&painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), m_title,
                          QPalette::WindowText);
  }

private:
  static constexpr int kTitleIndent = 6;
  QString m_title;
};

}  // namespace

GroupBoxControl::GroupBoxControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(new FrameWithTitle(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  // A group box only frames its neighbours: it must neither cover them nor take their clicks.
  widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget()->lower();
  setText(entry.text);
}

std::string GroupBoxControl::text() const { return toBytes(static_cast<FrameWithTitle*>(widget())->title()); }

void GroupBoxControl::setText(const std::string& bytes) { static_cast<FrameWithTitle*>(widget())->setTitle(fromBytes(bytes)); }

}  // namespace winapi
