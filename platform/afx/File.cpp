/*
 * Turns the open flags into the system's access, sharing and creation arguments and keeps the
 * resulting handle with the path it came from. Each Open closes the previous file first, and an
 * invalid handle marks the closed state, so Close can be repeated. GetStatus works from the path,
 * open file or not.
 */
#include "File.h"

#include <cstring>

#include "FileException.h"
#include "PathRules.h"

namespace {

DWORD accessOf(UINT openFlags) {
  switch (openFlags & 0x3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

DWORD sharingOf(UINT openFlags) {
  // The sharing modes are values of one field, not separate bits: shareDenyRead (0x30) contains
  // both 0x10 and 0x20, so the masked value is compared whole.
  switch (openFlags & 0x70) {
    case CFile::shareExclusive: return 0;
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;  // shareCompat and shareDenyNone
  }
}

DWORD creationOf(UINT openFlags) {
  // modeNoTruncate counts only together with modeCreate; alone it still needs an existing file.
  if (!(openFlags & CFile::modeCreate)) return OPEN_EXISTING;
  return (openFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CFile::CFile(LPCTSTR path, UINT openFlags) : m_hFile(INVALID_HANDLE_VALUE) {
  CFileException error;
  if (!Open(path, openFlags, &error)) throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCTSTR path, UINT openFlags, CFileException* error) {
  Close();
  m_strFileName = path;
  m_hFile = ::CreateFile(path, accessOf(openFlags), sharingOf(openFlags), nullptr, creationOf(openFlags), 0, nullptr);
  if (m_hFile != INVALID_HANDLE_VALUE) return TRUE;
  if (error) {
    // Read before anything else runs, since a later system call could replace the error code.
    const LONG osError = static_cast<LONG>(::GetLastError());
    error->m_cause = CFileException::OsErrorToException(osError);
    error->m_lOsError = osError;
    error->m_strFileName = path;
  }
  return FALSE;
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

// Without a separator ReverseFind gives -1, so Mid(0) returns the whole name.
CString CFile::GetFileName() const { return m_strFileName.Mid(m_strFileName.ReverseFind(kPathSeparator) + 1); }

BOOL CFile::GetStatus(CFileStatus& status) const {
  if (!GetStatus(m_strFileName, status)) return FALSE;
  LARGE_INTEGER size;
  if (m_hFile != INVALID_HANDLE_VALUE && ::GetFileSizeEx(m_hFile, &size)) {
    status.m_size = static_cast<ULONGLONG>(size.QuadPart);
  }
  return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR path, CFileStatus& status) {
  status = CFileStatus();
  const DWORD attributes = ::GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  status.m_attribute = static_cast<BYTE>(attributes & 0xFF);
  // The cleared status leaves the last byte zero, which ends a path cut at MAX_PATH - 1 bytes.
  std::strncpy(status.m_szFullName, path, MAX_PATH - 1);
  HANDLE file = ::CreateFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER size;
  if (file != INVALID_HANDLE_VALUE) {
    if (::GetFileSizeEx(file, &size)) status.m_size = static_cast<ULONGLONG>(size.QuadPart);
    ::CloseHandle(file);
  }
  return TRUE;
}
