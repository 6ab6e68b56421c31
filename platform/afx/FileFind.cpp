/*
 * Walks a folder's entries while staying one ahead of the caller. FindFile reads the first entry
 * into m_next only, so nothing is current until FindNextFile moves it to m_found and reads
 * another. The getters answer from m_found, and give empty, zero or FALSE results before that.
 * Where the listing is partial, the first question that needs more fills in m_found through
 * readRest, which is why const methods can change it.
 */
#include "FileFind.h"

#include <cstring>

#include "FindInfoLevel.h"
#include "PathRules.h"

namespace {

// The size and times come with the whole of an entry's data.
constexpr DWORD kWholeData = ~static_cast<DWORD>(0);

}  // namespace

CFileFind::CFileFind()
    : m_hFind(INVALID_HANDLE_VALUE), m_hasFound(false), m_hasNext(false), m_restRead(false), m_found{}, m_next{} {}

CFileFind::~CFileFind() { Close(); }

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD) {
  Close();
  if (!pattern) pattern = "*";
  m_hFind = ::FindFirstFileEx(pattern, FindInfoLevel::level(), &m_next, FindExSearchNameMatch, nullptr, 0);
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  m_hasNext = true;
  const CString text(pattern);
  m_strRoot = text.Left(text.ReverseFind(kPathSeparator) + 1);
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!m_hasNext) return FALSE;
  // The copy must come before the system call below, which overwrites m_next.
  m_found = m_next;
  m_hasFound = true;
  m_restRead = false;
  m_hasNext = ::FindNextFile(m_hFind, &m_next) != FALSE;
  return m_hasNext;
}

void CFileFind::Close() {
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
  m_hasFound = false;
  m_hasNext = false;
  m_strRoot.Empty();
}

const WIN32_FIND_DATAA* CFileFind::current() const { return m_hasFound ? &m_found : nullptr; }

void CFileFind::readRest(DWORD mask) const {
  if (m_restRead || !current() || FindInfoLevel::answers(mask)) return;
  // Set before the read, so that a failed one is not repeated for this entry.
  m_restRead = true;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // An entry gone since the listing keeps what the listing said.
  if (!::GetFileAttributesEx(GetFilePath(), GetFileExInfoStandard, &data)) return;
  m_found.dwFileAttributes = data.dwFileAttributes;
  m_found.ftCreationTime = data.ftCreationTime;
  m_found.ftLastAccessTime = data.ftLastAccessTime;
  m_found.ftLastWriteTime = data.ftLastWriteTime;
  m_found.nFileSizeHigh = data.nFileSizeHigh;
  m_found.nFileSizeLow = data.nFileSizeLow;
}

// One shared bit is enough: a mask of several attributes matches an entry that has just one of
// them.
BOOL CFileFind::MatchesMask(DWORD mask) const {
  readRest(mask);
  return current() && (current()->dwFileAttributes & mask) != 0;
}

BOOL CFileFind::IsDots() const {
  if (!current()) return FALSE;
  const char* name = current()->cFileName;
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

BOOL CFileFind::IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }

ULONGLONG CFileFind::GetLength() const {
  if (!current()) return 0;
  readRest(kWholeData);
  // The cast comes before the shift because a 32-bit value cannot be shifted by 32. High 1 and low
  // 5 give 4294967301.
  return (static_cast<ULONGLONG>(current()->nFileSizeHigh) << 32) | current()->nFileSizeLow;
}

CString CFileFind::GetFileName() const { return current() ? CString(current()->cFileName) : CString(); }

CString CFileFind::GetFilePath() const { return current() ? m_strRoot + current()->cFileName : CString(); }
