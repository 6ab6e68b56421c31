/*
 * Keeps the live device contexts behind HDC handles and carries out the drawing calls on them
 * through Qt. The API functions at the end look the handle up in a registry, check their arguments
 * and pass the work to the context. Its drawing goes through paint(), which picks the target: the
 * borrowed painter of a paint context, or a short-lived painter on the selected bitmap. Contexts
 * are heap objects, so what CreateCompatibleDC or GetDC returns must be given back through
 * DeleteDC or ReleaseDC.
 */
#include "gdi32/DeviceContext.h"

#include "gdi32/Bitmap.h"
#include "gdi32/GdiObject.h"
#include "kernel32/HandleRegistry.h"
#include "qt/Application.h"
#include "qt/QtText.h"
#include "user32/Icon.h"
#include "user32/Window.h"

#include <QColor>
#include <QFontMetrics>
#include <QIcon>
#include <QWidget>
#include <QPainter>
#include <QRect>

namespace winapi {
namespace {

// Built on first use, so a context created during static initialization already finds it.
HandleRegistry<DeviceContext>& contexts() {
  static HandleRegistry<DeviceContext> registry;
  return registry;
}

constexpr int kIconSize = 32;  // DrawIcon draws at the large icon size, as on Windows

// Right and bottom are exclusive: left 10 and right 30 give width 20, covering pixels 10 to 29.
QRect rectOf(const RECT& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

QColor colorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

}  // namespace

DeviceContext::DeviceContext() : m_bitmap(&stockBitmap()) { contexts().add(this); }

DeviceContext::DeviceContext(QPainter& painter) : m_painter(&painter) { contexts().add(this); }

DeviceContext::~DeviceContext() {
  if (m_bitmap) m_bitmap->setSelected(false);
  contexts().remove(this);
}

DeviceContext* DeviceContext::fromHandle(HDC handle) { return contexts().find(handle); }

// Shared by the memory contexts that have no other bitmap selected. At 1 by 1, it clips away
// drawing outside pixel (0, 0).
Bitmap& DeviceContext::stockBitmap() {
  static Bitmap bitmap(1, 1);
  return bitmap;
}

HGDIOBJ DeviceContext::select(GdiObject& object) {
  auto* bitmap = dynamic_cast<Bitmap*>(&object);
  // A paint context has no bitmap, so this test also keeps the code below from dereferencing a
  // null m_bitmap.
  if (!bitmap || m_painter) return nullptr;
  // Must come before the isSelected test, which would refuse a bitmap because this very context
  // holds it.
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

// The painter on the bitmap ends with the call, which leaves the image free for the next one,
// since Qt allows one active painter per image.
void DeviceContext::paint(const std::function<void(QPainter&)>& draw) {
  if (m_painter) {
    draw(*m_painter);
    return;
  }
  QPainter painter(&m_bitmap->image());
  draw(painter);
}

void DeviceContext::fill(const RECT& rect, COLORREF color) {
  paint([&](QPainter& painter) { painter.fillRect(rectOf(rect), colorOf(color)); });
}

// Text needs Qt's fonts, which need the application, even in a memory context made first.
void DeviceContext::drawText(int x, int y, std::string_view bytes) {
  ensureApplication();
  paint([&](QPainter& painter) { painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), fromBytes(bytes)); });
}

void DeviceContext::setFont(const QFont& font) { m_font = font; }

// The height is the font's line height whatever the text, so an empty string measures 0 wide but
// still a full line high.
SIZE DeviceContext::textExtent(std::string_view bytes) const {
  ensureApplication();
  const QFontMetrics metrics(m_font);
  return {metrics.horizontalAdvance(fromBytes(bytes)), metrics.height()};
}

void DeviceContext::drawIcon(int x, int y, const QIcon& icon) {
  paint([&](QPainter& painter) { icon.paint(&painter, QRect(x, y, kIconSize, kIconSize)); });
}

HDC makePaintContext(QPainter& painter) { return (new DeviceContext(painter))->handle(); }

// Frees only the context; the painter stays with the caller.
void releasePaintContext(HDC dc) { delete DeviceContext::fromHandle(dc); }

}  // namespace winapi

using winapi::DeviceContext;
using winapi::GdiObject;

HDC WINAPI CreateCompatibleDC(HDC) { return (new DeviceContext)->handle(); }

// Every bitmap here has the screen's 32-bit format, so the screen's context is one like any
// other; it draws nowhere. A window's context draws nowhere either (windows paint in their paint
// event): it measures text, in the window's own font, which Qt keeps with the widget.
HDC WINAPI GetDC(HWND window) {
  winapi::Window* shown = window ? winapi::Window::fromHandle(window) : nullptr;
  // A null window means the screen, but a handle that names no window fails.
  if (window && !shown) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (shown) DeviceContext::fromHandle(dc)->setFont(shown->widget()->font());
  return dc;
}

int WINAPI ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  const DeviceContext* context = DeviceContext::fromHandle(dc);
  // Null text is accepted only with a count of 0.
  if (!context || !size || count < 0 || (!text && count > 0)) return FALSE;
  *size = context->textExtent(std::string_view(text ? text : "", static_cast<std::size_t>(count)));
  return TRUE;
}

BOOL WINAPI DeleteDC(HDC dc) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  delete context;
  return context != nullptr;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  GdiObject* selected = GdiObject::fromHandle(object);
  if (!context || !selected) return nullptr;
  return context->select(*selected);
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  return context ? context->setBackground(color) : CLR_INVALID;
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                        const INT*) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  if (!context) return FALSE;
  // The background goes first, or it would cover the text.
  if ((options & ETO_OPAQUE) && rect) context->fill(*rect, context->background());
  if (text && count > 0) context->drawText(x, y, std::string_view(text, count));
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  const QIcon* image = winapi::iconOf(icon);
  if (!context || !image) return FALSE;
  context->drawIcon(x, y, *image);
  return TRUE;
}
