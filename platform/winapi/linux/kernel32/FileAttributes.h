// Windows file attributes of a POSIX file: directory, read-only, hidden.
#pragma once

#include <windows.h>

#include <string>

struct stat;
struct statx;
struct statx_timestamp;

namespace winapi {

// `name` is relative to the folder `folderFd` (or AT_FDCWD). Read-only when the permission bits
// grant no write to anyone or this process may not write the file, so a 0444 file is read-only
// even for root; hidden for names starting with a period.
DWORD attributesOf(int folderFd, const char* name, const struct stat& status);
// The same when the caller has decided read-only itself.
DWORD attributesFor(const char* name, unsigned mode, bool readOnly);

// Status of a path, following symbolic links; a dangling link reports itself. False with errno set
// when there is nothing at the path.
bool statusOf(int folderFd, const char* name, struct stat& status);
// The same by statx, with the mount and the immutable attribute (STATX_BASIC_STATS | STATX_MNT_ID).
bool statusOf(int folderFd, const char* name, struct statx& status);

// ERROR_PATH_NOT_FOUND when the folder that would hold `path` is missing too, else
// ERROR_FILE_NOT_FOUND.
DWORD missingPathError(const std::string& path);

FILETIME fileTimeOf(const struct timespec& time);
FILETIME fileTimeOf(const struct statx_timestamp& time);

}  // namespace winapi
