// What an HDC points at: a memory context that draws into the bitmap selected into it, or a paint
// context that draws through a widget's painter during its paint event.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include <QFont>

class QIcon;
class QPainter;

namespace winapi {

class Bitmap;
class GdiObject;

class DeviceContext {
public:
  DeviceContext();  // a memory context, the stock bitmap selected
  explicit DeviceContext(QPainter& painter);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Null for a handle that names no live context.
  static DeviceContext* fromHandle(HDC handle);
  HDC handle() { return reinterpret_cast<HDC>(this); }

  // The previously selected object of the same kind, or null when the object cannot be selected.
  HGDIOBJ select(GdiObject& object);
  COLORREF setBackground(COLORREF color);
  COLORREF background() const { return m_background; }

  // Text is measured and drawn in this font; a window's context has the window's font.
  void setFont(const QFont& font);
  SIZE textExtent(std::string_view bytes) const;

  void fill(const RECT& rect, COLORREF color);
  void drawText(int x, int y, std::string_view bytes);
  void drawIcon(int x, int y, const QIcon& icon);
  // What a memory context draws into; null for a paint context.
  Bitmap* memoryBitmap() const { return m_painter ? nullptr : m_bitmap; }

  static Bitmap& stockBitmap();

private:
  void paint(const std::function<void(QPainter&)>& draw);

  QPainter* m_painter = nullptr;
  Bitmap* m_bitmap = nullptr;
  COLORREF m_background = RGB(255, 255, 255);
  QFont m_font;
};

// A context over a painter that the caller keeps alive until releasePaintContext.
HDC makePaintContext(QPainter& painter);
void releasePaintContext(HDC dc);

}  // namespace winapi
