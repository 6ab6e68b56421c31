/*
 * Reads icon serials for tests: an entry is reached through its list object, while a handle is
 * passed straight to iconSerial.
 */
#include "ImageListTesting.h"

#include "comctl32/ImageList.h"
#include "user32/Icon.h"

using winapi::ImageList;

std::uint64_t velmoraImageListSerial(HIMAGELIST list, int index) {
  const ImageList* object = ImageList::fromHandle(list);
  const winapi::IconImage* image = object ? object->at(index) : nullptr;
  return image ? image->serial : 0;
}

std::uint64_t velmoraIconSerial(HICON icon) { return winapi::iconSerial(icon); }
