/*
 * Keeps a registry of the live GDI objects, which the constructor and destructor maintain, so that
 * fromHandle can look handles up.
 */
#include "GdiObject.h"

#include "HandleRegistry.h"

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
