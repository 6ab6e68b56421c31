// What HBITMAP, HBRUSH and the HGDIOBJ that stands for either point at. SelectObject and
// DeleteObject take any of them, so they share a base that tells them apart.
#pragma once

#include <windows.h>

#include <QImage>

namespace winapi {

class GdiObject {
public:
  GdiObject();
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  // Null for a handle that names no live object.
  static GdiObject* fromHandle(HGDIOBJ handle);
  HGDIOBJ handle() { return this; }
};

class Bitmap : public GdiObject {
public:
  Bitmap(int width, int height) : m_image(width, height, QImage::Format_RGB32) { m_image.fill(Qt::black); }
  static Bitmap* fromHandle(HGDIOBJ handle) { return dynamic_cast<Bitmap*>(GdiObject::fromHandle(handle)); }
  QImage& image() { return m_image; }

  // A bitmap that is selected into a context must not be deleted (Windows refuses too).
  bool isSelected() const { return m_selected; }
  void setSelected(bool selected) { m_selected = selected; }

private:
  QImage m_image;
  bool m_selected = false;
};

class Brush : public GdiObject {
public:
  explicit Brush(COLORREF color) : m_color(color) {}
  static Brush* fromHandle(HGDIOBJ handle) { return dynamic_cast<Brush*>(GdiObject::fromHandle(handle)); }
  COLORREF color() const { return m_color; }

private:
  COLORREF m_color;
};

inline QColor colorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }
inline COLORREF colorrefOf(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

}  // namespace winapi
