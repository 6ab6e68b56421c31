// The drawing services only tests call: solid brushes, FillRect with one, and reading a memory
// context's pixels back.
#include "Brush.h"

#include "gdi32/Bitmap.h"
#include "gdi32/DeviceContext.h"

#include <cstdint>

namespace {

// FillRect also takes a system colour index plus one in place of a brush.
bool colorOfBrush(HBRUSH brush, COLORREF& color) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value >= 1 && value <= 31) {
    color = GetSysColor(static_cast<int>(value - 1));
    return true;
  }
  const auto* object = winapi::Brush::fromHandle(brush);
  if (!object) return false;
  color = object->color();
  return true;
}

}  // namespace

using winapi::DeviceContext;

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>((new winapi::Brush(color))->handle()); }

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = DeviceContext::fromHandle(dc);
  COLORREF color = 0;
  if (!context || !rect || !colorOfBrush(brush, color)) return 0;
  context->fill(*rect, color);
  return 1;
}

// CLR_INVALID outside the bitmap or on a paint context.
COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  const DeviceContext* context = DeviceContext::fromHandle(dc);
  winapi::Bitmap* bitmap = context ? context->memoryBitmap() : nullptr;
  if (!bitmap || !bitmap->image().valid(x, y)) return CLR_INVALID;
  const QRgb rgb = bitmap->image().pixel(x, y);
  return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
