// Enumerates the entries of one folder that match a pattern.
#pragma once

#include "CString.h"

class CFileFind {
public:
  CFileFind();
  virtual ~CFileFind();
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // Starts a search ("*" in the current folder without a pattern); FALSE when nothing matches.
  BOOL FindFile(LPCTSTR pattern = nullptr, DWORD unused = 0);
  // Makes the next entry current. Returns FALSE when that entry is the last one: the caller still
  // handles it, then stops.
  BOOL FindNextFile();
  void Close();

  BOOL MatchesMask(DWORD mask) const;
  BOOL IsDots() const;
  BOOL IsReadOnly() const;
  ULONGLONG GetLength() const;
  CString GetFileName() const;
  CString GetFilePath() const;

private:
  const WIN32_FIND_DATAA* current() const;
  // What the listing left out of the current entry, when the bits in mask need it.
  void readRest(DWORD mask) const;

  HANDLE m_hFind;
  bool m_hasFound;
  bool m_hasNext;
  mutable bool m_restRead;           // the current entry's data is whole
  mutable WIN32_FIND_DATAA m_found;  // current entry
  WIN32_FIND_DATAA m_next;           // entry after it, read ahead to know whether the current one is last
  CString m_strRoot;                 // folder of the pattern, ending with the separator
};
