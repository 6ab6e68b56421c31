// Resources of the registered scripts: templates, strings, icons and the version data.
#include "Application.h"
#include "Icon.h"
#include "ResourceRegistry.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

using winapi::ResourceRegistry;

namespace {

// Strings live in blocks of 16 under the id (id / 16 + 1), as the resource compiler stores them.
bool stringBlockExists(UINT block) {
  for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
    if (ResourceRegistry::findString(id)) return true;
  }
  return false;
}

bool resourceExists(LPCSTR name, LPCSTR type) {
  if (type == RT_DIALOG) return ResourceRegistry::findDialog(name) != nullptr;
  if (type == RT_GROUP_ICON) return ResourceRegistry::findIcon(name) != nullptr;
  if (type == RT_VERSION) return ResourceRegistry::version() != nullptr;
  if (type == RT_STRING) return IS_INTRESOURCE(name) && stringBlockExists(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  return false;
}

struct FoundResource {
  LPCSTR type;
  std::string name;
};

// Numbered resources are named "#id", as the resource compiler names them.
std::string resourceKey(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return name;
  std::string key = std::to_string(reinterpret_cast<ULONG_PTR>(name));
  key.insert(key.begin(), '#');
  return key;
}

HRSRC handleFor(LPCSTR name, LPCSTR type) {
  static std::deque<FoundResource> found;
  const std::string key = resourceKey(name);
  for (FoundResource& each : found) {
    if (each.type == type && each.name == key) return reinterpret_cast<HRSRC>(&each);
  }
  found.push_back({type, key});
  return reinterpret_cast<HRSRC>(&found.back());
}

// Every image of the .ico file, so the icon has its 32 x 32 and its 16 x 16 form.
QIcon iconFromBytes(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

HICON loadResourceIcon(LPCSTR name) {
  const winapi::IconResource* resource = ResourceRegistry::findIcon(name);
  if (!resource) return nullptr;
  // One shared handle per icon resource, as LoadIcon gives.
  static std::map<const winapi::IconResource*, HICON> loaded;
  HICON& icon = loaded[resource];
  if (!icon) {
    const std::string* bytes = ResourceRegistry::fileBytes(*resource);
    QIcon made = bytes ? iconFromBytes(*bytes) : QIcon();
    if (!made.isNull()) icon = winapi::makeIcon(made);
  }
  return icon;
}

}  // namespace

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  if (!resourceExists(name, type)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return handleFor(name, type);
}

int WINAPI LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  const std::string* text = ResourceRegistry::findString(id);
  int copied = text ? std::min(static_cast<int>(text->size()), bufferMax - 1) : 0;
  if (copied > 0) std::memcpy(buffer, text->data(), static_cast<std::size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name) {
  winapi::ensureApplication();
  HICON icon = loadResourceIcon(name);
  if (!icon) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return icon;
}
