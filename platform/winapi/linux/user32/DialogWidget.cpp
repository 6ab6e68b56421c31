#include "user32/DialogWidget.h"

#include "user32/DialogWindow.h"
#include "user32/OwnedWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QShowEvent>

namespace winapi {

// An owned dialog opens over the middle of its owner, wherever the owner has moved to.
void DialogWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) centreOnOwner(*this);
}

// An owned dialog without a minimise box cannot be minimised, whatever the window manager offers.
void DialogWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && parentWidget() && !(windowFlags() & Qt::WindowMinimizeButtonHint))
    undoMinimise(*this);
}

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

// Controls with a menu of their own take the event first; what reaches here is the background.
void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_dialog || event->reason() != QContextMenuEvent::Mouse) return;
  const QPoint at = event->globalPos();
  HWND dialog = m_dialog->handle();
  SendMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(at.x(), at.y()));
}

}  // namespace winapi
