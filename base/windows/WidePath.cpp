#include "WidePath.h"

#include <algorithm>
#include <windows.h>

namespace velmora {

namespace {

// CreateDirectory's limit, the lowest of the narrow calls': room for an 8.3 name below it.
constexpr std::size_t kLongestPlain = MAX_PATH - 12;

std::wstring fromAnsi(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  // The length counts the terminating null, so 1 means empty text and 0 a failed conversion.
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  wide.pop_back();
  return wide;
}

std::wstring fullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  return full;
}

}  // namespace

std::wstring widePath(const char* path) {
  const std::wstring wide = fromAnsi(path);
  if (wide.starts_with(LR"(\\?\)")) return wide;
  const std::wstring full = fullPath(wide);
  if (full.size() < kLongestPlain) return wide;
  // \\server\share\a becomes \\?\UNC\server\share\a.
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

namespace {

// The drive or share form both kinds of path end up in: no long-path prefix, backslashes, no
// separator last.
std::wstring comparable(std::wstring path) {
  if (path.starts_with(LR"(\\?\UNC\)")) path = LR"(\\)" + path.substr(8);
  else if (path.starts_with(LR"(\\?\)")) path = path.substr(4);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  while (path.size() > 3 && path.ends_with(L'\\')) path.pop_back();
  return path;
}

// Found at run time: Windows XP, which the programs still start on, has no such call.
using FinalPathCall = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

FinalPathCall finalPathCall() {
  static const auto call = reinterpret_cast<FinalPathCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
  return call;
}

std::wstring finalPath(FinalPathCall call, HANDLE handle) {
  const DWORD size = call(handle, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (size == 0) return {};
  std::wstring path(size, L'\0');
  path.resize(call(handle, path.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS));
  return path;
}

bool equalIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::wstring longForm(const std::wstring& path) {
  return path.starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + path.substr(2) : LR"(\\?\)" + path;
}

// Where the final path cannot be had (Windows XP; paths past MAX_PATH under Wine), each folder
// of the path is looked at in turn instead: none may be a reparse point.
bool noFolderIsALink(const std::wstring& path) {
  for (std::size_t end = path.find(L'\\', 3); end != std::wstring::npos; end = path.find(L'\\', end + 1)) {
    const DWORD attributes = GetFileAttributesW(longForm(path.substr(0, end)).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  }
  return true;
}

}  // namespace

bool isReachedWithoutLinks(void* handle, const char* path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  const std::wstring named = comparable(fullPath(widePath(path)));
  const FinalPathCall call = finalPathCall();
  const std::wstring opened = call ? comparable(finalPath(call, handle)) : std::wstring();
  return opened.empty() ? noFolderIsALink(named) : equalIgnoringCase(opened, named);
}

std::string narrowName(const wchar_t* name) {
  const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, name, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

}  // namespace velmora
