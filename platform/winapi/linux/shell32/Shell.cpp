// SHGetFileInfo and ExtractIcon: display names and icons of files, folders and drives.
#include <shellapi.h>

#include "kernel32/Drives.h"
#include "kernel32/FileAttributes.h"
#include "kernel32/RecentStatus.h"
#include "shell32/IconProvider.h"
#include "user32/Icon.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace winapi {
namespace {

// Drive comes only from describe() looking at an existing path; a description by attributes alone
// yields File or Folder.
enum class ObjectKind { File, Folder, Drive };

// A file's or folder's own name, byte for byte: Linux names are bytes, not always UTF-8.
std::string ownName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.find_last_of('/');
  // The root has nothing after its slash and is kept whole: "/" stays "/", while "/a/b/", already
  // trimmed to "/a/b", gives "b".
  return std::string(slash == std::string_view::npos || path == "/" ? path : path.substr(slash + 1));
}

bool describe(const std::string& path, DWORD attributes, UINT flags, ObjectKind& kind, std::string& name) {
  // With this flag the caller's attributes decide and the disk is not consulted, so the path need
  // not exist.
  if (flags & SHGFI_USEFILEATTRIBUTES) {
    kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ObjectKind::Folder : ObjectKind::File;
    name = ownName(path);
    return true;
  }
  static RecentStatus recent;
  struct stat status {};
  if (path.empty() || !recent.statusOf(path, status)) return false;
  // Only a path that ends in a slash is tried as a drive, so the same folder can be a drive with
  // the slash and a plain folder without it. An empty label means it is no drive.
  const std::string label = path.back() == '/' ? Drives::driveLabel(path) : std::string();
  if (!label.empty()) {
    kind = ObjectKind::Drive;
    name = label;
  } else {
    kind = S_ISDIR(status.st_mode) ? ObjectKind::Folder : ObjectKind::File;
    name = ownName(path);
  }
  return true;
}

// The provider's own handle, which the caller copies and never destroys.
HICON sharedShellIconOf(ObjectKind kind, const std::string& name, UINT flags) {
  IconProvider& icons = IconProvider::instance();
  switch (kind) {
    case ObjectKind::Drive: return icons.sharedIcon(ShellIcon::Drive);
    case ObjectKind::Folder:
      return icons.sharedIcon(flags & SHGFI_OPENICON ? ShellIcon::OpenFolder : ShellIcon::Folder);
    case ObjectKind::File: break;
  }
  return icons.sharedIconForFileName(name);
}

void copyName(const std::string& name, SHFILEINFOA& info) {
  // A longer name is cut so that the closing NUL still fits in the caller's fixed array.
  const std::size_t length = std::min(name.size(), sizeof info.szDisplayName - 1);
  std::memcpy(info.szDisplayName, name.data(), length);
  info.szDisplayName[length] = '\0';
}

}  // namespace
}  // namespace winapi

DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags) {
  if (!path || !info || infoSize < sizeof(SHFILEINFOA)) return 0;
  winapi::ObjectKind kind{};
  std::string name;
  const bool described = winapi::describe(path, fileAttributes, flags, kind, name);
  // A failed description still writes an empty name, so the caller never reads what the buffer
  // held before.
  if (flags & SHGFI_DISPLAYNAME) winapi::copyName(described ? name : std::string(), *info);
  if (flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) {
    // One look-up serves both the index and the handle. When the description failed, the null
    // handle gives serial 0.
    HICON shared = described ? winapi::sharedShellIconOf(kind, name, flags) : nullptr;
    // An icon's place in the system's list: here the serial its look is known by, the same for
    // every object that shows it.
    info->iIcon = static_cast<int>(winapi::iconSerial(shared));
    // The caller gets a copy it may destroy; the provider's handle must outlive it because later
    // calls return the same one.
    if (flags & SHGFI_ICON) info->hIcon = winapi::copyIcon(shared);
  }
  return described ? 1 : 0;
}

HICON WINAPI ExtractIconA(HINSTANCE, LPCSTR exeFileName, UINT iconIndex) {
  constexpr UINT kDesktopIcon = 34;
  constexpr UINT kComputerIcon = 15;
  // Only the part after the last slash counts, in either case: "/x/SHELL32.DLL" is accepted, and
  // other modules get null.
  if (!exeFileName || strcasecmp(winapi::ownName(exeFileName).c_str(), "shell32.dll") != 0) return nullptr;
  winapi::IconProvider& icons = winapi::IconProvider::instance();
  // The provider's handle is copied here too, since the caller owns what it receives.
  if (iconIndex == kDesktopIcon) return winapi::copyIcon(icons.sharedIcon(winapi::ShellIcon::Desktop));
  if (iconIndex == kComputerIcon) return winapi::copyIcon(icons.sharedIcon(winapi::ShellIcon::Computer));
  return nullptr;
}
