/*
 * Turns a system error code into one of the class's causes and into a sentence for the user. The
 * two paths are separate: the cause comes from a table, the wording from the system, with a fixed
 * sentence when the system has none. The constructor only stores what it is given, so the cause
 * and the code agree only if the caller makes them agree.
 */
#include "FileException.h"

#include <cstring>

namespace {

struct CauseOfError {
  LONG osError;
  int cause;
};

// Several system errors share a cause: a write-protected disk and an existing file both become
// accessDenied.
constexpr CauseOfError kCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
};

// The system's wording for an error code, without the line break it ends with.
CString systemReason(LONG osError) {
  CString reason;
  // The size of 512 counts the terminator, hence 511 for GetBuffer. A failed call returns 0, which
  // leaves the reason empty for GetErrorMessage to replace.
  const DWORD length = ::FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                       static_cast<DWORD>(osError), 0, reason.GetBuffer(511), 512, nullptr);
  reason.ReleaseBuffer(static_cast<int>(length));
  reason.TrimRight();
  return reason;
}

}  // namespace

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

BOOL CFileException::GetErrorMessage(char* buffer, UINT maxBytes, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxBytes == 0) return FALSE;
  // -1, the constructor's default, stands for no system code.
  CString reason = m_lOsError != -1 ? systemReason(m_lOsError) : CString();
  if (reason.IsEmpty()) reason = "An unexpected error occurred.";
  // Opening with no name at all (nothing chosen yet) should not read as a file called "".
  const CString message =
      (m_strFileName.IsEmpty() ? CString("Cannot open a file: no file was named") : "Cannot open file " + m_strFileName) +
      ": " + reason;
  // strncpy adds no terminator when it cuts the text: with maxBytes 10 it copies 9 bytes, and the
  // next line ends them.
  std::strncpy(buffer, message, maxBytes - 1);
  buffer[maxBytes - 1] = '\0';
  return TRUE;
}

int CFileException::OsErrorToException(LONG osError) {
  for (const CauseOfError& entry : kCauses) {
    if (entry.osError == osError) return entry.cause;
  }
  // ERROR_SUCCESS is not in the table either, so it gives generic and not none.
  return generic;
}
