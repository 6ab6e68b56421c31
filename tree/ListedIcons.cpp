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
  return m_icons.add(systemIndex, [&]() -> HICON {
    SHFILEINFO info{};
    const UINT flags = kListedFlags | SHGFI_ICON | openFlag;
    return SHGetFileInfo(path, attributes, &info, sizeof(info), flags) ? info.hIcon : nullptr;
  });
}
