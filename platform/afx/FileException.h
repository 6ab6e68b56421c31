// A failed file operation: what failed, the system's error code and the file's name.
#pragma once

#include "CString.h"
#include "Exception.h"

class CFileException : public CException {
public:
  enum {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

  // "Cannot open file <name>: <the system's reason>"
  BOOL GetErrorMessage(char* buffer, UINT maxBytes, UINT* helpContext = nullptr) override;

  static int OsErrorToException(LONG osError);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};
