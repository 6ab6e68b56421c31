// What CFile::GetStatus reports about a file.
#pragma once

#include <windows.h>

struct CFileStatus {
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // CFile::Attribute bits
  char m_szFullName[MAX_PATH] = {};
};
