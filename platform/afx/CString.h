// The class library's narrow string: a byte string with no encoding assumptions.
#pragma once

#include <windows.h>

#include <string>

class CString {
public:
  CString() = default;
  CString(const char* text);  // NOLINT: implicit like the library's
  CString(const CString&) = default;
  CString(char ch, int repeat);
  CString& operator=(const CString&) = default;
  CString& operator=(const char* text);
  CString& operator=(char ch);

  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);

  operator const char*() const { return m_bytes.c_str(); }

  int GetLength() const { return static_cast<int>(m_bytes.size()); }
  BOOL IsEmpty() const { return m_bytes.empty(); }
  void Empty() { m_bytes.clear(); }
  char GetAt(int index) const { return m_bytes[static_cast<std::size_t>(index)]; }
  char operator[](int index) const { return GetAt(index); }

  // Byte positions, or -1 when absent.
  int Find(char ch) const;
  int Find(const char* needle) const;
  int Find(char ch, int start) const;
  int Find(const char* needle, int start) const;
  int ReverseFind(char ch) const;

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int start) const;
  CString Mid(int start, int count) const;

#if defined(__GNUC__)
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
#else
  void Format(const char* format, ...);
#endif
  // Loads a string resource of the program; FALSE leaves the string empty.
  BOOL LoadString(UINT id);

  // Writable storage of at least minLength bytes plus a terminator; ReleaseBuffer fixes the length
  // (-1: up to the first zero byte).
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

  // Byte order; the case-insensitive form folds ASCII letters only.
  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;

  void MakeLower();
  void TrimRight();

private:
  std::string m_bytes;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);
CString operator+(const CString& left, char right);
CString operator+(char left, const CString& right);

bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, const char* right);
bool operator==(const char* left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, const char* right);
bool operator!=(const char* left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, const char* right);
bool operator<(const char* left, const CString& right);
