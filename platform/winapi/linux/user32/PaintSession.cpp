#include "user32/PaintSession.h"

#include "gdi32/DeviceContext.h"
#include "user32/DialogWindow.h"

#include <QPainter>
#include <QWidget>

#include <cstring>

namespace winapi {

PaintSession::PaintSession(QWidget* widget) : m_widget(widget) {}

PaintSession::~PaintSession() = default;

HDC PaintSession::begin(PAINTSTRUCT& paint) {
  std::memset(&paint, 0, sizeof paint);
  QPainter* painter = m_eventPainter;
  if (!painter) {
    m_scratch = QImage(m_widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_scratchPainter = std::make_unique<QPainter>(&m_scratch);
    painter = m_scratchPainter.get();
  }
  paint.hdc = makePaintContext(*painter);
  paint.fErase = TRUE;
  paint.rcPaint = {0, 0, m_widget->width(), m_widget->height()};
  return paint.hdc;
}

void PaintSession::end(const PAINTSTRUCT& paint) {
  if (paint.hdc) releasePaintContext(paint.hdc);
  m_scratchPainter.reset();
}

}  // namespace winapi

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  winapi::DialogWindow* dialog = winapi::DialogWindow::fromHandle(window);
  if (!dialog || !paint) return nullptr;
  return dialog->paintSession()->begin(*paint);
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  winapi::DialogWindow* dialog = winapi::DialogWindow::fromHandle(window);
  if (!dialog || !paint) return FALSE;
  dialog->paintSession()->end(*paint);
  return TRUE;
}
