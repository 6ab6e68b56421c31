#include "FileFacts.h"

#include "WidePath.h"
#include "WindowsErrno.h"

#include <cerrno>
#include <windows.h>

namespace velmora {

namespace {

// Files and folders have a volume serial number and a file index, when opened for that.
void readIdentity(const char* path, std::uint64_t& volume, std::uint64_t& node) {
  // Access 0 asks for metadata only, and full sharing keeps other programs' handles from being
  // refused. Folders open only with the backup flag.
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info)) {
    volume = info.dwVolumeSerialNumber;
    // Widened before the shift, as moving a 32-bit value by 32 is undefined.
    node = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  }
  CloseHandle(file);
}

}  // namespace

// The attributes come with the one call, whatever the scope.
bool FileFacts::read(const FilePlace& place, Scope) {
  const char* path = place.path;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data)) return failWithLastError();
  const DWORD attributes = data.dwFileAttributes;
  m_kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::Folder
           : attributes & FILE_ATTRIBUTE_DEVICE  ? Kind::Other
                                                 : Kind::Regular;
  m_writeError = attributes & FILE_ATTRIBUTE_READONLY ? EACCES : 0;
  readIdentity(path, m_volume, m_node);
  return true;
}

}  // namespace velmora
