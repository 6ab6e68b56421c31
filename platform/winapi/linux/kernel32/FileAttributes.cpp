/*
 * Turns Linux file status into Windows attributes, times and error codes, for the exported
 * attribute calls and for other code that already has a folder descriptor or a mode. The exported
 * calls go through pathStatus, which sets the last error on failure, and then through
 * attributesOf, which adds the read-only test to what attributesFor derives from the name and
 * mode.
 */
#include "kernel32/FileAttributes.h"

#include "kernel32/SystemError.h"

#include "ReadOnly.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace winapi {
namespace {

// Judges only the last path component, so "/home/.cache" is hidden and "/home/.cache/a" is not;
// "." and ".." are folder references, not hidden names.
bool isHiddenName(const char* name) {
  const char* base = std::strrchr(name, '/');
  base = base ? base + 1 : name;
  return base[0] == '.' && std::strcmp(base, ".") != 0 && std::strcmp(base, "..") != 0;
}

bool isReadOnly(int folderFd, const char* name, const struct stat& status) {
  // The access test is passed as a callable, so its system call is made only if
  // ReadOnly::attribute asks for it.
  return velmora::ReadOnly::attribute(status.st_mode, [&] { return faccessat(folderFd, name, W_OK, 0) == 0; });
}

}  // namespace

DWORD attributesOf(int folderFd, const char* name, const struct stat& status) {
  return attributesFor(name, status.st_mode, isReadOnly(folderFd, name, status));
}

DWORD attributesFor(const char* name, unsigned mode, bool readOnly) {
  DWORD attributes = 0;
  if (S_ISDIR(mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  if (isHiddenName(name)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other bit is set.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool statusOf(int folderFd, const char* name, struct stat& status) {
  // Follows a symbolic link first; if that fails, as with a dangling link, the link itself is
  // described instead of being reported missing.
  return fstatat(folderFd, name, &status, 0) == 0 || fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool statusOf(int folderFd, const char* name, struct statx& status) {
  constexpr unsigned kFields = STATX_BASIC_STATS | STATX_MNT_ID;
  return statx(folderFd, name, 0, kFields, &status) == 0 ||
         statx(folderFd, name, AT_SYMLINK_NOFOLLOW, kFields, &status) == 0;
}

DWORD missingPathError(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The parent is the current folder or "/" here, so only the last component can be missing.
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat folder {};
  const std::string folderPath = path.substr(0, slash);
  // With "/data/x/y.txt", an existing folder "/data/x" means the file is missing; otherwise the
  // path is.
  return stat(folderPath.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                          : ERROR_PATH_NOT_FOUND;
}

FILETIME fileTimeOf(const struct timespec& time) {
  // 100-nanosecond intervals since 1601-01-01.
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  // The offset is added while still signed, so times before 1970 work back to 1601. Second 0 of
  // 1970 gives 116444736000000000 ticks.
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(time.tv_sec + kSecondsFrom1601To1970) * 10000000u +
      static_cast<std::uint64_t>(time.tv_nsec / 100);
  return FILETIME{static_cast<DWORD>(ticks & 0xffffffffu), static_cast<DWORD>(ticks >> 32)};
}

FILETIME fileTimeOf(const struct statx_timestamp& time) {
  return fileTimeOf(timespec{static_cast<time_t>(time.tv_sec), static_cast<long>(time.tv_nsec)});
}

}  // namespace winapi

namespace {

// False with the last error set when there is nothing at the path.
bool pathStatus(LPCSTR path, struct stat& status) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!winapi::statusOf(AT_FDCWD, path, status)) {
    // ENOENT does not tell a missing file from a missing folder, which Windows reports as
    // different errors, so the parent is examined.
    SetLastError(errno == ENOENT ? winapi::missingPathError(path) : winapi::errorFromErrno(errno));
    return false;
  }
  return true;
}

}  // namespace

DWORD WINAPI GetFileAttributesA(LPCSTR path) {
  struct stat status {};
  if (!pathStatus(path, status)) return INVALID_FILE_ATTRIBUTES;
  return winapi::attributesOf(AT_FDCWD, path, status);
}

// The same data as a folder listing gives for the entry.
BOOL WINAPI GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  struct stat status {};
  if (level != GetFileExInfoStandard || !information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!pathStatus(path, status)) return FALSE;
  auto& data = *static_cast<LPWIN32_FILE_ATTRIBUTE_DATA>(information);
  data.dwFileAttributes = winapi::attributesOf(AT_FDCWD, path, status);
  data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime = winapi::fileTimeOf(status.st_mtim);
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // The size is split into 32-bit halves: 5368709120 bytes give high 1 and low 1073741824.
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size & 0xffffffffu);
  return TRUE;
}
