/*
 * Keeps rows of equally sized icons behind HIMAGELIST handles and carries out the ImageList_ calls
 * on them. Each call turns its handle into an object through one registry, which the constructor
 * fills and the destructor empties, and gives a failure value when the handle is not found.
 * Pictures are either cut from a bitmap strip, with one colour made transparent, or copied from an
 * icon. Indices are positions in the row, so removing an entry renumbers those behind it.
 */
#include "comctl32/ImageList.h"

#include "gdi32/Bitmap.h"
#include "kernel32/HandleRegistry.h"
#include "qt/Application.h"

#include <QIcon>
#include <QPixmap>

namespace winapi {
namespace {

HandleRegistry<ImageList>& lists() {
  static HandleRegistry<ImageList> registry;
  return registry;
}

// One image of the list's size cut from the bitmap at column `left`; the mask colour turns
// transparent.
IconImage cutImage(const QImage& bitmap, int left, int width, int height, COLORREF mask) {
  // ARGB32 makes a pixel one 32-bit word with alpha, which the loop needs to read it as a QRgb and
  // to clear it to transparent.
  QImage image = bitmap.copy(left, 0, width, height).convertToFormat(QImage::Format_ARGB32);
  // COLORREF has red in its low byte, QRgb has blue there, so the channels are moved one by one:
  // RGB(255, 128, 0) is 0x000080ff as a COLORREF and 0xffff8000 as a QRgb. The loop sets the alpha
  // bits before comparing, so a pixel's own alpha plays no part in the match.
  const QRgb transparent = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] | 0xff000000u) == transparent) row[x] = 0;
  }
  return newIconImage(QIcon(QPixmap::fromImage(image)));
}

}  // namespace

ImageList::ImageList(int width, int height) : m_width(width), m_height(height) { lists().add(this); }

ImageList::~ImageList() {
  clear();
  lists().remove(this);
}

ImageList* ImageList::fromHandle(HIMAGELIST handle) { return lists().find(handle); }

COLORREF ImageList::setBackground(COLORREF color) {
  COLORREF previous = m_background;
  m_background = color;
  return previous;
}

int ImageList::append(const IconImage& image) {
  m_entries.push_back(image);
  return count() - 1;
}

bool ImageList::replace(int index, const IconImage& image) {
  if (!contains(index)) return false;
  m_entries[static_cast<std::size_t>(index)] = image;
  return true;
}

bool ImageList::remove(int index) {
  if (!contains(index)) return false;
  m_entries.erase(m_entries.begin() + index);
  return true;
}

void ImageList::resize(int count) { m_entries.resize(static_cast<std::size_t>(count)); }

void ImageList::clear() { m_entries.clear(); }

// The pointer leads into the deque itself: it shows a later replace and must not be kept across
// remove, resize or clear.
const IconImage* ImageList::at(int index) const {
  return contains(index) ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace winapi

using winapi::ImageList;

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  // Its images are pixmaps, which need the application.
  winapi::ensureApplication();
  return (new ImageList(cx, cy))->handle();
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list) {
  ImageList* object = ImageList::fromHandle(list);
  delete object;
  return object != nullptr;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST list) {
  const ImageList* object = ImageList::fromHandle(list);
  return object ? object->count() : 0;
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  ImageList* object = ImageList::fromHandle(list);
  return object ? object->setBackground(color) : CLR_NONE;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list) {
  const ImageList* object = ImageList::fromHandle(list);
  return object ? object->background() : CLR_NONE;
}

int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF maskColor) {
  ImageList* object = ImageList::fromHandle(list);
  winapi::Bitmap* source = winapi::Bitmap::fromHandle(bitmap);
  if (!object || !source) return -1;
  // Whole images only: a bitmap 70 pixels wide gives 70 / 16 = 4 images of width 16 and the last 6
  // columns are dropped. If the list held 3 images, the new ones become 3 to 6 and the call
  // returns 3.
  const int images = source->image().width() / object->width();
  if (images == 0) return -1;
  const int first = object->count();
  for (int i = 0; i < images; ++i)
    object->append(winapi::cutImage(source->image(), i * object->width(), object->width(), object->height(), maskColor));
  return first;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  ImageList* object = ImageList::fromHandle(list);
  const winapi::IconImage* image = winapi::imageOf(icon);
  if (!object || !image) return -1;
  if (index == -1) return object->append(*image);
  return object->replace(index, *image) ? index : -1;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index) {
  ImageList* object = ImageList::fromHandle(list);
  if (!object) return FALSE;
  if (index == -1) {
    object->clear();
    return TRUE;
  }
  return object->remove(index);
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST list, UINT count) {
  ImageList* object = ImageList::fromHandle(list);
  if (!object) return FALSE;
  // Growing a list of 2 to 5 makes entries 2 to 4 empty but valid for ImageList_ReplaceIcon; the
  // next append returns 5.
  object->resize(static_cast<int>(count));
  return TRUE;
}

BOOL WINAPI ImageList_Copy(HIMAGELIST destination, int destinationIndex, HIMAGELIST source, int sourceIndex,
                           UINT flags) {
  ImageList* list = ImageList::fromHandle(destination);
  // Within one list, as the system requires.
  if (!list || destination != source) return FALSE;
  const winapi::IconImage* copied = list->at(sourceIndex);
  const winapi::IconImage* replaced = list->at(destinationIndex);
  if (!copied || !replaced) return FALSE;
  // A copy, because `replaced` points at the very entry the next line overwrites, and a swap still
  // needs the old picture.
  const winapi::IconImage kept = *replaced;
  list->replace(destinationIndex, *copied);
  if (flags & ILCF_SWAP) list->replace(sourceIndex, kept);
  return TRUE;
}

HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  const ImageList* object = ImageList::fromHandle(list);
  const winapi::IconImage* image = object ? object->at(index) : nullptr;
  return image ? winapi::makeIcon(*image) : nullptr;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  const ImageList* object = ImageList::fromHandle(list);
  if (!object || !cx || !cy) return FALSE;
  *cx = object->width();
  *cy = object->height();
  return TRUE;
}
