/*
 * Keeps the last-error code of the emulated API and translates in two steps: errno values to
 * Windows codes, and codes to message texts. Both steps search small constant tables, so
 * supporting another error means adding a row. Failing calls store their code here, and callers
 * fetch it with GetLastError and turn it into text with FormatMessageA.
 */
#include "kernel32/SystemError.h"

#include <cerrno>
#include <cstring>

namespace winapi {
namespace {

// One per thread, so a failure in one thread does not overwrite the code another is about to read.
thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrnoMapping {
  int error;
  DWORD code;
};

// Several errno values may share a code, so the mapping cannot be reversed.
constexpr ErrnoMapping kErrnoMappings[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},   {ENOTDIR, ERROR_PATH_NOT_FOUND},    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},     {EISDIR, ERROR_ACCESS_DENIED},      {EROFS, ERROR_ACCESS_DENIED},
    {ETXTBSY, ERROR_SHARING_VIOLATION}, {EBUSY, ERROR_SHARING_VIOLATION}, {EEXIST, ERROR_FILE_EXISTS},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {ELOOP, ERROR_INVALID_NAME},     {EBADF, ERROR_INVALID_HANDLE},
    {EINVAL, ERROR_INVALID_PARAMETER},
};

struct SystemMessage {
  DWORD code;
  const char* text;
};

constexpr SystemMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_NO_MORE_FILES, "There are no more files.\r\n"},
    {ERROR_WRITE_PROTECT, "The media is write protected.\r\n"},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_FILE_EXISTS, "The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long.\r\n"},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file.\r\n"},
};

}  // namespace

DWORD errorFromErrno(int error) {
  for (const ErrnoMapping& mapping : kErrnoMappings)
    if (mapping.error == error) return mapping.code;
  // An errno without a row still has to report a failure, so it becomes ERROR_ACCESS_DENIED.
  return ERROR_ACCESS_DENIED;
}

// Call it straight after the failing system call, before anything else can change errno.
DWORD setLastErrorFromErrno() {
  const DWORD code = errorFromErrno(errno);
  SetLastError(code);
  return code;
}

// The text is a literal that lives as long as the program; the caller must not free it.
const char* systemMessage(DWORD code) {
  for (const SystemMessage& message : kMessages)
    if (message.code == code) return message.text;
  return nullptr;
}

BOOL refuseInvalidHandle() {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

}  // namespace winapi

DWORD WINAPI GetLastError() { return winapi::lastError; }

void WINAPI SetLastError(DWORD error) { winapi::lastError = error; }

// Only system messages are served; without FORMAT_MESSAGE_FROM_SYSTEM the call fails as for an
// unknown code.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
  const char* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? winapi::systemMessage(messageId) : nullptr;
  if (!text) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const std::size_t length = std::strlen(text);
  // The terminator needs room too: the 18 characters of "The file exists.\r\n" fit a size of 19
  // but not 18. The result, 18, leaves the terminator out.
  if (!buffer || size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text, length + 1);
  return static_cast<DWORD>(length);
}
