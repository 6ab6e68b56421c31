#include "OpenedFolder.h"

#include "WidePath.h"
#include "WindowsErrno.h"

#include <cerrno>
#include <windows.h>

namespace velmora {

// Held without FILE_SHARE_DELETE: while it is open no one can rename the folder away or put a
// junction in its place. Refusing links, the handle is checked to be the folder the path names.
std::intptr_t OpenedFolder::open(const std::string& folderPath, Links links) {
  const std::string path = folderPath.empty() ? "." : folderPath;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE folder = CreateFileW(widePath(path.c_str()).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    errno = errnoFromLastError();
    return kNotOpen;
  }
  if (links == Links::Refuse && !isReachedWithoutLinks(folder, path.c_str())) {
    CloseHandle(folder);
    errno = ELOOP;
    return kNotOpen;
  }
  return reinterpret_cast<std::intptr_t>(folder);
}

// The held folder keeps the path's folders in place; the file's own handle is checked on opening.
FilePlace OpenedFolder::place(const char* path) const { return FilePlace(path, m_links); }

void OpenedFolder::close() {
  if (m_handle != kNotOpen) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
  m_handle = kNotOpen;
}

bool OpenedFolder::readIdentity(std::uint64_t& volume, std::uint64_t& node) const {
  BY_HANDLE_FILE_INFORMATION info;
  if (m_handle == kNotOpen || !GetFileInformationByHandle(reinterpret_cast<HANDLE>(m_handle), &info)) return false;
  volume = info.dwVolumeSerialNumber;
  node = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace velmora
