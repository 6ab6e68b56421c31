/*
 * Implements device contexts over Qt in two forms: a memory context draws into its selected
 * bitmap, and a painter context draws through a QPainter it is given. The drawing methods go
 * through paint(), which picks the target. Each context is registered under its handle from
 * construction to destruction, which is how fromHandle finds it.
 */
#include "DeviceContext.h"

#include "GdiObject.h"
#include "HandleRegistry.h"
#include "QtText.h"

#include <QIcon>
#include <QPainter>

namespace winapi {
namespace {

HandleRegistry<DeviceContext>& contexts() {
  static HandleRegistry<DeviceContext> registry;
  return registry;
}

constexpr int kIconSize = 32;  // DrawIcon draws at the large icon size, as on Windows

}  // namespace

DeviceContext::DeviceContext() : m_bitmap(&stockBitmap()), m_brush(&stockBrush()) { contexts().add(this); }

// The painter is borrowed and must outlive the context.
DeviceContext::DeviceContext(QPainter& painter) : m_painter(&painter), m_brush(&stockBrush()) {
  contexts().add(this);
}

DeviceContext::~DeviceContext() {
  // Frees the bitmap to be selected into another context.
  if (m_bitmap) m_bitmap->setSelected(false);
  contexts().remove(this);
}

DeviceContext* DeviceContext::fromHandle(HDC handle) { return contexts().find(handle); }

Bitmap& DeviceContext::stockBitmap() {
  static Bitmap bitmap(1, 1);
  return bitmap;
}

Brush& DeviceContext::stockBrush() {
  static Brush brush(RGB(255, 255, 255));
  return brush;
}

// Returns the object that was selected before, so the caller can put it back. Null means that
// nothing changed.
HGDIOBJ DeviceContext::select(GdiObject& object) {
  if (auto* brush = dynamic_cast<Brush*>(&object)) {
    Brush* previous = m_brush;
    m_brush = brush;
    return previous->handle();
  }
  auto* bitmap = dynamic_cast<Bitmap*>(&object);
  if (!bitmap || m_painter) return nullptr;
  if (bitmap == m_bitmap) return bitmap->handle();
  // A bitmap lives in one memory context at a time; the stock bitmap may be in many.
  if (bitmap->isSelected() && bitmap != &stockBitmap()) return nullptr;
  Bitmap* previous = m_bitmap;
  previous->setSelected(false);
  bitmap->setSelected(true);
  m_bitmap = bitmap;
  return previous->handle();
}

COLORREF DeviceContext::setBackground(COLORREF color) {
  COLORREF previous = m_background;
  m_background = color;
  return previous;
}

void DeviceContext::paint(const std::function<void(QPainter&)>& draw) {
  if (m_painter) {
    draw(*m_painter);
    return;
  }
  // Lives for this one call, because Qt allows only one active painter on an image.
  QPainter painter(&m_bitmap->image());
  draw(painter);
}

void DeviceContext::fill(const QRect& rect, COLORREF color) {
  paint([&](QPainter& painter) { painter.fillRect(rect, colorOf(color)); });
}

void DeviceContext::drawText(int x, int y, const QByteArray& bytes) {
  paint([&](QPainter& painter) {
    // Callers give the top of the text but Qt wants the baseline: y 10 with an ascent of 12 draws
    // at 22.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), fromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  });
}

void DeviceContext::drawIcon(int x, int y, const QIcon& icon) {
  paint([&](QPainter& painter) { icon.paint(&painter, QRect(x, y, kIconSize, kIconSize)); });
}

COLORREF DeviceContext::pixel(int x, int y) const {
  // m_painter is tested first, since a painter context has no bitmap to read.
  if (m_painter || !m_bitmap->image().valid(x, y)) return CLR_INVALID;
  return colorrefOf(m_bitmap->image().pixel(x, y));
}

}  // namespace winapi
