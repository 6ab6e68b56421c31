// What an HIMAGELIST points at: a row of icons of one size. Entries hold icons by value, sharing
// their pixels, so a list of 100,000 entries costs little more than the entries. A deque keeps
// removal at either end cheap while every later entry still moves down by one.
#pragma once

#include <commctrl.h>

#include "user32/Icon.h"

#include <deque>

namespace winapi {

class ImageList {
public:
  ImageList(int width, int height);
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  // Null for a handle that names no live list.
  static ImageList* fromHandle(HIMAGELIST handle);
  HIMAGELIST handle() { return reinterpret_cast<HIMAGELIST>(this); }

  int width() const { return m_width; }
  int height() const { return m_height; }
  int count() const { return static_cast<int>(m_entries.size()); }
  COLORREF background() const { return m_background; }
  COLORREF setBackground(COLORREF color);

  int append(const IconImage& image);
  bool replace(int index, const IconImage& image);
  bool remove(int index);
  // Drops entries at the end, or adds empty ones there.
  void resize(int count);
  void clear();
  const IconImage* at(int index) const;  // null outside the list

private:
  bool contains(int index) const { return index >= 0 && index < count(); }

  int m_width;
  int m_height;
  COLORREF m_background = CLR_NONE;
  std::deque<IconImage> m_entries;
};

}  // namespace winapi
