// What HBITMAP points at: an image that a memory device context draws into.
#pragma once

#include "gdi32/GdiObject.h"

#include <QImage>

namespace winapi {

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

}  // namespace winapi
