/*
 * Carries out the GDI calls by resolving handles to DeviceContext, Brush and Bitmap objects and
 * passing the work to them. A handle that resolves to nothing gives the call's failure value.
 * Memory contexts come from CreateCompatibleDC and end in DeleteDC; contexts over a painter come
 * from makePaintContext and end in releasePaintContext. Pixels reach a bitmap either as initial
 * bits or by drawing through a context.
 */
#include "Gdi.h"

#include "DeviceContext.h"
#include "GdiObject.h"
#include "Icon.h"

#include <QIcon>
#include <QRect>

namespace winapi {
namespace {

// Rows of CreateBitmap's initial bits are padded to a multiple of two bytes.
void copyBits(QImage& image, UINT bitsPerPixel, const BYTE* bits) {
  const int bytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  // Rounds the row up to an even byte count: 3 pixels of 24 bits take 9 bytes, so the stride is
  // 10. Rows of 32 bits are already even.
  const int stride = (image.width() * bytesPerPixel + 1) / 2 * 2;
  for (int y = 0; y < image.height(); ++y) {
    const BYTE* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image.width(); ++x) {
      // With 32 bits per pixel the fourth byte is skipped.
      const BYTE* pixel = row + x * bytesPerPixel;  // blue, green, red
      image.setPixel(x, y, qRgb(pixel[2], pixel[1], pixel[0]));
    }
  }
}

QRect rectOf(const RECT& rect) {
  // A RECT excludes its right and bottom edges, so plain differences give the size: left 10 and
  // right 30 make a width of 20.
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// FillRect also takes a system colour index plus one in place of a brush.
bool colorOfBrush(HBRUSH brush, COLORREF& color) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Small values are tested before the handle lookup because they are indexes, not objects: 6
  // means system colour 5. Zero is no index and falls through to the lookup.
  if (value >= 1 && value <= 31) {
    color = GetSysColor(static_cast<int>(value - 1));
    return true;
  }
  const Brush* object = Brush::fromHandle(brush);
  if (!object) return false;
  color = object->color();
  return true;
}

}  // namespace

HDC makePaintContext(QPainter& painter) { return (new DeviceContext(painter))->handle(); }

void releasePaintContext(HDC dc) { delete DeviceContext::fromHandle(dc); }

}  // namespace winapi

using winapi::Bitmap;
using winapi::Brush;
using winapi::DeviceContext;
using winapi::GdiObject;

HDC WINAPI CreateCompatibleDC(HDC) { return (new DeviceContext)->handle(); }

BOOL WINAPI DeleteDC(HDC dc) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  delete context;
  return context != nullptr;
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return nullptr;
  auto* bitmap = new Bitmap(width, height);
  // Bits of another depth are not read; the bitmap is still created.
  if (bits && (bitsPerPixel == 24 || bitsPerPixel == 32))
    winapi::copyBits(bitmap->image(), bitsPerPixel, static_cast<const BYTE*>(bits));
  return static_cast<HBITMAP>(bitmap->handle());
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  GdiObject* selected = GdiObject::fromHandle(object);
  if (!context || !selected) return nullptr;
  return context->select(*selected);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  GdiObject* victim = GdiObject::fromHandle(object);
  if (!victim) return FALSE;
  // The stock objects are shared by the contexts, so deleting one reports success and leaves it
  // alive.
  if (victim == &DeviceContext::stockBitmap() || victim == &DeviceContext::stockBrush()) return TRUE;
  auto* bitmap = dynamic_cast<Bitmap*>(victim);
  // A context still draws into a selected bitmap, so it must be deselected before it can be
  // deleted.
  if (bitmap && bitmap->isSelected()) return FALSE;
  delete victim;
  return TRUE;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>((new Brush(color))->handle()); }

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  return context ? context->setBackground(color) : CLR_INVALID;
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                        const INT*) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  if (!context) return FALSE;
  // The background goes first, so that the text lands on top of it.
  if ((options & ETO_OPAQUE) && rect) context->fill(winapi::rectOf(*rect), context->background());
  // The count gives the length in bytes, so the text needs no terminating null.
  if (text && count > 0) context->drawText(x, y, QByteArray(text, static_cast<qsizetype>(count)));
  return TRUE;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  COLORREF color = 0;
  if (!context || !rect || !winapi::colorOfBrush(brush, color)) return 0;
  context->fill(winapi::rectOf(*rect), color);
  return 1;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  const DeviceContext* context = DeviceContext::fromHandle(dc);
  return context ? context->pixel(x, y) : CLR_INVALID;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  const QIcon* image = winapi::iconOf(icon);
  if (!context || !image) return FALSE;
  context->drawIcon(x, y, *image);
  return TRUE;
}
