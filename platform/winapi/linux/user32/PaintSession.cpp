/*
 * Hands out the device context between BeginPaint and EndPaint. begin() wraps the painter of the
 * running paint event if one is set, or else a painter on a scratch image, and end() releases the
 * context. The event painter belongs to whoever set it, while the scratch painter is owned here.
 */
#include "user32/PaintSession.h"

#include "gdi32/DeviceContext.h"
#include "user32/Window.h"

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
    // At least 1 x 1, since a QImage of size zero is null and cannot be painted on.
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
  // After the context is released, as that context draws with this painter. It does nothing when
  // the event painter was used.
  m_scratchPainter.reset();
}

}  // namespace winapi

namespace {

winapi::PaintSession* paintSessionOf(HWND handle) {
  winapi::Window* window = winapi::Window::fromHandle(handle);
  return window ? window->paintSession() : nullptr;
}

}  // namespace

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  winapi::PaintSession* session = paintSessionOf(window);
  if (!session || !paint) return nullptr;
  return session->begin(*paint);
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  winapi::PaintSession* session = paintSessionOf(window);
  if (!session || !paint) return FALSE;
  session->end(*paint);
  return TRUE;
}
