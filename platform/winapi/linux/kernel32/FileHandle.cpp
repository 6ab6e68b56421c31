/*
 * Serves the file calls of kernel32 on POSIX descriptors. An open checks its arguments and the
 * read-only rule, calls open(2), and wraps the descriptor in a heap object whose address is the
 * HANDLE. The later calls look that address up in a shared registry before they touch the object,
 * and closing deletes it.
 */
#include "kernel32/FileHandle.h"

#include "kernel32/FileAttributes.h"
#include "kernel32/HandleRegistry.h"
#include "kernel32/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace winapi {
namespace {

// Built on first use, so it exists before the first handle registers itself.
HandleRegistry<FileHandle>& files() {
  static HandleRegistry<FileHandle> registry;
  return registry;
}

// Access with neither generic flag opens for reading, since POSIX has no mode for querying a file
// alone.
int accessFlags(DWORD access) {
  const bool read = access & GENERIC_READ;
  const bool write = access & GENERIC_WRITE;
  if (read && write) return O_RDWR;
  return write ? O_WRONLY : O_RDONLY;
}

// OPEN_EXISTING takes the default: without O_CREAT a missing file fails with ENOENT.
int creationFlags(DWORD creation) {
  switch (creation) {
    case CREATE_NEW: return O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return O_CREAT | O_TRUNC;
    case OPEN_ALWAYS: return O_CREAT;
    case TRUNCATE_EXISTING: return O_TRUNC;
    default: return 0;
  }
}

bool isValidCreation(DWORD creation) { return creation >= CREATE_NEW && creation <= TRUNCATE_EXISTING; }

// The read-only attribute refuses writing on Windows even to administrators; root on Linux would
// otherwise write a 0444 file.
bool refusesWriting(const char* path, DWORD access) {
  if (!(access & GENERIC_WRITE)) return false;
  struct stat status {};
  // A path without a status is not refused here, so the creating modes can still make the file and
  // open() reports any other failure.
  if (stat(path, &status) != 0) return false;
  return S_ISDIR(status.st_mode) || (attributesOf(AT_FDCWD, path, status) & FILE_ATTRIBUTE_READONLY);
}

bool isFolder(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

// Takes ownership of the descriptor, which the destructor closes.
FileHandle::FileHandle(int fd) : m_fd(fd) { files().add(this); }

FileHandle::~FileHandle() {
  ::close(m_fd);
  files().remove(this);
}

FileHandle* FileHandle::fromHandle(HANDLE handle) { return files().find(handle); }

FileHandle* FileHandle::open(const char* path, DWORD access, DWORD creation) {
  if (!path || !isValidCreation(creation)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (refusesWriting(path, access)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // O_NONBLOCK: Windows never waits for a pipe's other end to open; on a file it changes nothing.
  const int fd = ::open(path, accessFlags(access) | creationFlags(creation) | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    // ENOENT alone does not tell a missing file from a missing folder, so the path is examined
    // again for the code.
    SetLastError(errno == ENOENT ? missingPathError(path) : errorFromErrno(errno));
    return nullptr;
  }
  // open() accepts a folder for reading, and refusesWriting only looks at write access, so the
  // descriptor itself is checked.
  if (isFolder(fd)) {  // Windows opens no folder as a file
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return new FileHandle(fd);
}

}  // namespace winapi

using winapi::FileHandle;

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD,
                          HANDLE) {
  FileHandle* file = FileHandle::open(path, access, creation);
  return file ? file->handle() : INVALID_HANDLE_VALUE;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  FileHandle* file = FileHandle::fromHandle(handle);
  if (!file) return winapi::refuseInvalidHandle();
  delete file;
  return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
  const FileHandle* file = FileHandle::fromHandle(handle);
  struct stat status {};
  if (!file || !size) return winapi::refuseInvalidHandle();
  if (fstat(file->fd(), &status) != 0) {
    winapi::setLastErrorFromErrno();
    return FALSE;
  }
  size->QuadPart = status.st_size;
  return TRUE;
}

// Files and folders are disks' files; a terminal or other device is a character one; FIFOs and
// sockets are pipes.
DWORD WINAPI GetFileType(HANDLE handle) {
  const FileHandle* file = FileHandle::fromHandle(handle);
  struct stat status {};
  if (!file) {
    winapi::refuseInvalidHandle();
    return FILE_TYPE_UNKNOWN;
  }
  if (fstat(file->fd(), &status) != 0) {
    winapi::setLastErrorFromErrno();
    return FILE_TYPE_UNKNOWN;
  }
  // Cleared because FILE_TYPE_UNKNOWN is also a valid answer: a block device gives it with
  // ERROR_SUCCESS, a failed call with an error code.
  SetLastError(ERROR_SUCCESS);
  if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  return S_ISCHR(status.st_mode) ? FILE_TYPE_CHAR : FILE_TYPE_UNKNOWN;
}
