// A file opened through the system's file services; the destructor closes it.
#pragma once

#include "CString.h"
#include "FileStatus.h"

class CFileException;

class CFile {
public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum Attribute : BYTE {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20
  };

  CFile();
  // Throws a CFileException* when the file cannot be opened.
  CFile(LPCTSTR path, UINT openFlags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE on failure, filling *error when given.
  virtual BOOL Open(LPCTSTR path, UINT openFlags, CFileException* error = nullptr);
  virtual void Close();

  BOOL GetStatus(CFileStatus& status) const;
  static BOOL GetStatus(LPCTSTR path, CFileStatus& status);
  CString GetFilePath() const { return m_strFileName; }
  CString GetFileName() const;

  HANDLE m_hFile;

private:
  CString m_strFileName;
};
