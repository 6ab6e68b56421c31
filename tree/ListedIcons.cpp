#include "ListedIcons.h"

#include <shellapi.h>

namespace {

constexpr UINT kListedFlags = SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON;

}  // namespace

ListedIcons::Item ListedIcons::describe(const CString& path, DWORD attributes) {
  SHFILEINFO info{};
  if (!SHGetFileInfo(path, attributes, &info, sizeof(info), kListedFlags | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME))
    return Item{CString(), 0, 0};
  const Kind kind{(attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, info.iIcon};
  return Item{info.szDisplayName, listImage(info.iIcon, path, attributes, 0), openImage(kind, path, attributes)};
}

// The open icon's image for the first entry of its kind; later ones copy it, each owning its own.
int ListedIcons::openImage(const Kind& kind, const CString& path, DWORD attributes) {
  auto known = m_openIconOf.find(kind);
  if (known == m_openIconOf.end()) {
    SHFILEINFO info{};
    const bool described =
        SHGetFileInfo(path, attributes, &info, sizeof(info), kListedFlags | SHGFI_SYSICONINDEX | SHGFI_OPENICON) != 0;
    known = m_openIconOf.emplace(kind, described ? std::optional<int>(info.iIcon) : std::nullopt).first;
  }
  return known->second ? listImage(*known->second, path, attributes, SHGFI_OPENICON) : 0;
}

int ListedIcons::listImage(int systemIndex, const CString& path, DWORD attributes, UINT openFlag) {
  struct Request {
    const CString& path;
    DWORD attributes;
    UINT flags;
  };
  const Request request{path, attributes, kListedFlags | SHGFI_ICON | openFlag};
  // One pointer captured, so that the function holds it without allocating, as it is made per entry.
  return m_icons.add(systemIndex, [asked = &request]() -> HICON {
    SHFILEINFO info{};
    return SHGetFileInfo(asked->path, asked->attributes, &info, sizeof(info), asked->flags) ? info.hIcon : nullptr;
  });
}
