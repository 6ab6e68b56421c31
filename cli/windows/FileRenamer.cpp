#include "FileRenamer.h"

#include "WidePath.h"
#include "WindowsErrno.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <windows.h>

namespace velmora {

namespace {

struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool identify(const char* path, FileIdentity& id) {
  HANDLE file = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (known) id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return known;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// The name without its folder, its extensions and the spaces before them: "nul .tar.gz" is NUL.
std::string_view deviceStem(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
  path = path.substr(0, path.find('.'));
  while (path.ends_with(' ')) path.remove_suffix(1);
  return path;
}


// The name a folder holds for `path`, in its stored case; empty when it cannot tell.
std::wstring storedName(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  FindClose(search);
  return found.cFileName;
}

std::wstring_view lastName(std::wstring_view path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

// MoveFileEx never replaces without being asked to: no node to check against.
bool FileRenamer::renameWithoutReplacing(const OpenedFolder&, const char* from, const char* to, const NodeIdentity&) {
  const std::wstring source = widePath(from), target = widePath(to);
  if (!MoveFileExW(source.c_str(), target.c_str(), 0)) return failWithLastError();
  const std::wstring stored = storedName(target);
  if (stored.empty() || stored == lastName(target)) return true;
  // Wine takes a change of case alone for no change and keeps the old name: go through another.
  const std::wstring step = target + L".velmora-rename";
  return (MoveFileExW(target.c_str(), step.c_str(), 0) && MoveFileExW(step.c_str(), target.c_str(), 0)) ||
         failWithLastError();
}

bool FileRenamer::takenByAnother(const OpenedFolder&, const char* from, const char* to) {
  if (GetFileAttributesW(widePath(to).c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  FileIdentity source, target;
  return !identify(from, source) || !identify(to, target) || !(source == target);
}

bool FileRenamer::isReservedName(const char* path) {
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  const std::string_view stem = deviceStem(path);
  const auto isStem = [&](std::string_view device) { return equalIgnoringCase(stem, device); };
  if (std::any_of(kDevices.begin(), kDevices.end(), isStem)) return true;
  const bool numbered = stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9';
  return numbered && (equalIgnoringCase(stem.substr(0, 3), "COM") || equalIgnoringCase(stem.substr(0, 3), "LPT"));
}

// Windows folders carry no write permission that a rename could be told of in advance.
int FileRenamer::folderWriteError(const OpenedFolder&) { return 0; }

}  // namespace velmora
