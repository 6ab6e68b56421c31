/*
 * Makes, finds, copies and destroys the objects behind HICON handles, and loads icons from
 * resources. A handle is the address of a heap IconImage that stays registered from makeIcon to
 * destroyIcon, and lookups ask the registry before the address is used. LoadIconA goes from a name
 * to a resource, decodes its bytes into a QIcon and caches the handle by resource, so repeated
 * loads share it.
 */
#include "user32/Icon.h"

#include "kernel32/HandleRegistry.h"
#include "qt/Application.h"
#include "resources/ResourceRegistry.h"
#include "user32/IconCache.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>


namespace winapi {
namespace {

HandleRegistry<IconImage>& icons() {
  static HandleRegistry<IconImage> registry;
  return registry;
}

IconImage* objectOf(HICON icon) { return icons().find(icon); }

// Every image of the .ico file, so the icon has its 32 x 32 and its 16 x 16 form.
QIcon iconFromBytes(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  for (int i = 0; i < reader.imageCount(); ++i) {
    // A failed jump ends the loop but keeps the images read so far; if none decoded, the icon
    // stays null and the loader gives no handle.
    if (!reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

HICON loadResourceIcon(LPCSTR name) {
  const IconResource* resource = ResourceRegistry::findIcon(name);
  if (!resource) return nullptr;
  // One shared handle per icon resource, as LoadIcon gives.
  static IconCache<const IconResource*> loaded;
  return loaded.get(resource, [resource]() -> HICON {
    const std::string* bytes = ResourceRegistry::fileBytes(*resource);
    QIcon made = bytes ? iconFromBytes(*bytes) : QIcon();
    return made.isNull() ? nullptr : makeIcon(made);
  });
}

}  // namespace

IconImage newIconImage(const QIcon& icon) {
  // Counting starts at 1, so serial 0 stays free to mean "no icon" in iconSerial.
  static std::uint64_t lastSerial = 0;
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
  // Unregistered before it is freed, so a later lookup of this handle finds nothing instead of a
  // dead object.
  icons().remove(object);
  delete object;
}

void ensureIconRegistry() { icons(); }

}  // namespace winapi

BOOL WINAPI DestroyIcon(HICON icon) {
  if (!winapi::iconOf(icon)) return FALSE;
  winapi::destroyIcon(icon);
  return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name) {
  // Must come first: decoding makes QPixmaps, which need a running Qt application.
  winapi::ensureApplication();
  HICON icon = winapi::loadResourceIcon(name);
  if (!icon) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return icon;
}
