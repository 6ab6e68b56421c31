/*
 * Implements the string class over a std::string, adding the library's tolerance for null pointers
 * and out-of-range positions. Searching, comparing and lowering go to MultiByteText, and the
 * slicing methods all end in the two-argument Mid. Callers that need raw storage take it with
 * GetBuffer and must then settle the length with ReleaseBuffer, as LoadString does.
 */
#include "CString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "MultiByteText.h"
#include "WinApp.h"

namespace {

int positionOrMinusOne(std::size_t position) {
  return position == std::string::npos ? -1 : static_cast<int>(position);
}

// The range from tab to carriage return covers codes 9 to 13; the test ignores the locale and is
// sound for negative char values.
bool isSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

}  // namespace

CString::CString(const char* text) : m_bytes(text ? text : "") {}

// A negative count would turn into a huge size in the cast, so zero and below give an empty
// string.
CString::CString(char ch, int repeat) : m_bytes(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

CString& CString::operator=(const char* text) {
  m_bytes = text ? text : "";
  return *this;
}

CString& CString::operator=(char ch) {
  m_bytes.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& other) {
  // Appends by stored length, so zero bytes inside the other string survive; the pointer form
  // stops at the first one.
  m_bytes += other.m_bytes;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) m_bytes += text;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_bytes += ch;
  return *this;
}

int CString::Find(char ch) const { return Find(ch, 0); }
int CString::Find(const char* needle) const { return Find(needle, 0); }

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  return positionOrMinusOne(MultiByteText::Find(m_bytes, ch, static_cast<std::size_t>(start)));
}

int CString::Find(const char* needle, int start) const {
  if (!needle) return -1;
  if (start < 0) start = 0;
  // A start equal to the length still goes through to the search; one past it is reported as
  // absent.
  if (start > GetLength()) return -1;
  return positionOrMinusOne(MultiByteText::Find(m_bytes, needle, static_cast<std::size_t>(start)));
}

int CString::ReverseFind(char ch) const { return positionOrMinusOne(MultiByteText::ReverseFind(m_bytes, ch)); }

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  if (count < 0) count = 0;
  if (count > GetLength()) count = GetLength();
  // With "hello" and count 2 this is Mid(3, 2), which gives "lo".
  return Mid(GetLength() - count, count);
}

// The whole length is more than can remain after a positive start; substr cuts it to what is
// there.
CString CString::Mid(int start) const { return Mid(start, GetLength()); }

CString CString::Mid(int start, int count) const {
  // A negative start moves to 0 without shortening count, so Mid(-2, 3) of "hello" is "hel".
  if (start < 0) start = 0;
  if (count < 0 || start >= GetLength()) return CString();
  CString result;
  result.m_bytes = m_bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
  return result;
}

void CString::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  // The first pass only measures. It uses up its argument list, hence the copy; the second pass
  // needs the original untouched.
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length < 0) {
    m_bytes.clear();
  } else {
    // The old text is overwritten before the arguments are read again, so none of them may point
    // into this string.
    m_bytes.assign(static_cast<std::size_t>(length), '\0');
    // The size counts the terminator: "%d" with 42 measures 2, and this call is given 3.
    std::vsnprintf(m_bytes.data(), m_bytes.size() + 1, format, arguments);
  }
  va_end(arguments);
}

BOOL CString::LoadString(UINT id) {
  // A string-table entry holds at most 4,096 bytes.
  constexpr int kMaxResourceString = 4096;
  // GetBuffer provides the terminator's byte on top of the 4,096, which is why the size passed is
  // one larger.
  const int length = ::LoadString(AfxGetInstanceHandle(), id, GetBuffer(kMaxResourceString), kMaxResourceString + 1);
  ReleaseBuffer(length > 0 ? length : 0);
  return length > 0;
}

char* CString::GetBuffer(int minLength) {
  // Only grows, filling with zero bytes, and keeps the text already there. The pointer is good
  // until the string next changes its storage.
  if (minLength > GetLength()) m_bytes.resize(static_cast<std::size_t>(minLength));
  return m_bytes.data();
}

void CString::ReleaseBuffer(int newLength) {
  const std::size_t length = newLength < 0 ? std::strlen(m_bytes.c_str()) : static_cast<std::size_t>(newLength);
  // Can only shorten: a length beyond the buffer is cut to its size.
  m_bytes.resize(length < m_bytes.size() ? length : m_bytes.size());
}

// Both sides are read up to their first zero byte, and null counts as an empty string. The
// comparison operators below inherit this.
int CString::Compare(const char* other) const { return MultiByteText::Compare(m_bytes.c_str(), other ? other : ""); }

int CString::CompareNoCase(const char* other) const {
  return MultiByteText::CompareNoCase(m_bytes.c_str(), other ? other : "");
}

void CString::MakeLower() { MultiByteText::MakeLower(m_bytes); }

void CString::TrimRight() {
  while (!m_bytes.empty() && isSpace(m_bytes.back())) m_bytes.pop_back();
}

CString operator+(const CString& left, const CString& right) {
  CString result(left);
  return result += right;
}
CString operator+(const CString& left, const char* right) {
  CString result(left);
  return result += right;
}
CString operator+(const char* left, const CString& right) {
  CString result(left);
  return result += right;
}
CString operator+(const CString& left, char right) {
  CString result(left);
  return result += right;
}
CString operator+(char left, const CString& right) {
  CString result(left, 1);
  return result += right;
}

bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, const char* right) { return left.Compare(right) == 0; }
bool operator==(const char* left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return !(left == right); }
bool operator!=(const CString& left, const char* right) { return !(left == right); }
bool operator!=(const char* left, const CString& right) { return !(left == right); }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
bool operator<(const CString& left, const char* right) { return left.Compare(right) < 0; }
// The operands are swapped to use the member Compare, so the sign is tested the other way round.
bool operator<(const char* left, const CString& right) { return right.Compare(left) > 0; }
