/*
 * Translates Windows error codes into errno values, several codes sharing one value and any code
 * not listed becoming EIO.
 */
#include "WindowsErrno.h"

#include <cerrno>
#include <windows.h>

namespace velmora {

int errnoFromWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_SHARING_VIOLATION: return EBUSY;  // another program holds the file
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

int errnoFromLastError() { return errnoFromWindowsError(GetLastError()); }

bool failWithLastError() {
  // The last error is read first, before another system call can replace it. The constant false
  // lets a function that reports success as a bool fail in one statement: return
  // failWithLastError().
  errno = errnoFromLastError();
  return false;
}

}  // namespace velmora
