// What HBRUSH points at in a test program: one solid colour. The editor makes no brush.
#pragma once

#include "gdi32/GdiObject.h"

namespace winapi {

class Brush : public GdiObject {
public:
  explicit Brush(COLORREF color) : m_color(color) {}
  static Brush* fromHandle(HGDIOBJ handle) { return dynamic_cast<Brush*>(GdiObject::fromHandle(handle)); }
  COLORREF color() const { return m_color; }

private:
  COLORREF m_color;
};

}  // namespace winapi
