/*
 * Keeps a registry that GDI objects join on construction and leave on destruction, so that
 * DeleteObject can reject a handle it does not find.
 */
#include "gdi32/GdiObject.h"

#include "gdi32/Bitmap.h"
#include "gdi32/DeviceContext.h"
#include "kernel32/HandleRegistry.h"

namespace winapi {
namespace {

HandleRegistry<GdiObject>& objects() {
  static HandleRegistry<GdiObject> registry;
  return registry;
}

}  // namespace

GdiObject::GdiObject() { objects().add(this); }
GdiObject::~GdiObject() { objects().remove(this); }

GdiObject* GdiObject::fromHandle(HGDIOBJ handle) { return objects().find(handle); }

}  // namespace winapi

using winapi::Bitmap;
using winapi::DeviceContext;
using winapi::GdiObject;

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  GdiObject* victim = GdiObject::fromHandle(object);
  if (!victim) return FALSE;
  // The stock bitmap is a static object, not made with new, so it must not reach the delete below.
  if (victim == &DeviceContext::stockBitmap()) return TRUE;
  auto* bitmap = dynamic_cast<Bitmap*>(victim);
  if (bitmap && bitmap->isSelected()) return FALSE;
  delete victim;
  return TRUE;
}
