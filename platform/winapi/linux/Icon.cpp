#include "Icon.h"

#include "HandleRegistry.h"

#include <QIcon>

namespace winapi {
namespace {

struct IconObject {
  QIcon icon;
  std::uint64_t serial;
};

HandleRegistry<IconObject>& icons() {
  static HandleRegistry<IconObject> registry;
  return registry;
}

HICON registerIcon(const QIcon& icon, std::uint64_t serial) {
  auto* object = new IconObject{icon, serial};
  icons().add(object);
  return reinterpret_cast<HICON>(object);
}

IconObject* objectOf(HICON icon) { return icons().find(icon); }

}  // namespace

HICON makeIcon(const QIcon& icon) {
  static std::uint64_t lastSerial = 0;
  return registerIcon(icon, ++lastSerial);
}

HICON copyIcon(HICON icon) {
  const IconObject* object = objectOf(icon);
  return object ? registerIcon(object->icon, object->serial) : nullptr;
}

const QIcon* iconOf(HICON icon) {
  const IconObject* object = objectOf(icon);
  return object ? &object->icon : nullptr;
}

std::uint64_t iconSerial(HICON icon) {
  const IconObject* object = objectOf(icon);
  return object ? object->serial : 0;
}

void destroyIcon(HICON icon) {
  IconObject* object = objectOf(icon);
  if (!object) return;
  icons().remove(object);
  delete object;
}

}  // namespace winapi

BOOL WINAPI DestroyIcon(HICON icon) {
  if (!winapi::iconOf(icon)) return FALSE;
  winapi::destroyIcon(icon);
  return TRUE;
}
