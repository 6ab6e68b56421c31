// BeginPaint and EndPaint of one window. Inside the widget's paint event the context draws on the
// widget; a WM_PAINT sent at another time draws on a scratch image the size of the client area.
#pragma once

#include <windows.h>

#include <QImage>

#include <memory>

class QPainter;
class QWidget;

namespace winapi {

class PaintSession {
public:
  explicit PaintSession(QWidget* widget);
  ~PaintSession();

  // While a paint event runs, BeginPaint draws with its painter.
  void setEventPainter(QPainter* painter) { m_eventPainter = painter; }
  HDC begin(PAINTSTRUCT& paint);
  void end(const PAINTSTRUCT& paint);

private:
  QWidget* m_widget;
  QPainter* m_eventPainter = nullptr;
  QImage m_scratch;
  std::unique_ptr<QPainter> m_scratchPainter;
};

}  // namespace winapi
