/*
 * Manages icon handles, each naming its own heap-allocated IconImage in a registry. Copying a
 * handle duplicates the record with its serial, and destroying one leaves the other copies usable.
 */
#include "Icon.h"

#include "HandleRegistry.h"

namespace winapi {
namespace {

HandleRegistry<IconImage>& icons() {
  static HandleRegistry<IconImage> registry;
  return registry;
}

IconImage* objectOf(HICON icon) { return icons().find(icon); }

}  // namespace

IconImage newIconImage(const QIcon& icon) {
  static std::uint64_t lastSerial = 0;
  // Counting starts at 1, which keeps 0 free for handles without an icon.
  return {icon, ++lastSerial};
}

HICON makeIcon(const QIcon& icon) { return makeIcon(newIconImage(icon)); }

HICON makeIcon(const IconImage& image) {
  auto* object = new IconImage(image);
  icons().add(object);
  return reinterpret_cast<HICON>(object);
}

HICON copyIcon(HICON icon) {
  const IconImage* object = objectOf(icon);
  return object ? makeIcon(*object) : nullptr;
}

const IconImage* imageOf(HICON icon) { return objectOf(icon); }

// The pointer leads into the registered object, so it must not be used after the handle is
// destroyed.
const QIcon* iconOf(HICON icon) {
  const IconImage* object = objectOf(icon);
  return object ? &object->icon : nullptr;
}

std::uint64_t iconSerial(HICON icon) {
  const IconImage* object = objectOf(icon);
  return object ? object->serial : 0;
}

void destroyIcon(HICON icon) {
  IconImage* object = objectOf(icon);
  if (!object) return;
  // Unregistered before it is freed, so the registry never holds a dangling pointer.
  icons().remove(object);
  delete object;
}

}  // namespace winapi

BOOL WINAPI DestroyIcon(HICON icon) {
  if (!winapi::iconOf(icon)) return FALSE;
  winapi::destroyIcon(icon);
  return TRUE;
}
