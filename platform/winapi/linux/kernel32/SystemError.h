// The thread's last-error code and the texts FormatMessage gives for it; POSIX errno values
// become the Windows codes the callers test for.
#pragma once

#include <windows.h>

namespace winapi {

// ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ... for an errno value.
DWORD errorFromErrno(int error);
// Sets the last error from errno; returns the Windows code.
DWORD setLastErrorFromErrno();
// Refuses a call whose handle names nothing it serves: ERROR_INVALID_HANDLE, and FALSE.
BOOL refuseInvalidHandle();
// The system's text for a code, ending with a line break as on Windows; null when it has none.
const char* systemMessage(DWORD code);

}  // namespace winapi
