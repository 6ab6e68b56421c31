#include "DialogWidget.h"

#include "DialogWindow.h"

#include <QCloseEvent>
#include <QPainter>

namespace winapi {

void DialogWidget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!m_dialog) return;
  QPainter painter(this);
  m_dialog->paint(painter);
}

// The window closes only when the dialog procedure ends the dialog.
void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (m_dialog && !m_dialog->ended()) m_dialog->closeBox();
}

}  // namespace winapi
