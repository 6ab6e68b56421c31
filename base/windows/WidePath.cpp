#include "WidePath.h"

#include <algorithm>
#include <windows.h>

namespace velmora {

namespace {

// CreateDirectory's limit, the lowest of the narrow calls': room for an 8.3 name below it.
constexpr std::size_t kLongestPlain = MAX_PATH - 12;

std::wstring fromAnsi(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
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

// Found at run time: Windows XP, which the programs still start on, has no such call (and no
// symbolic links to files; its junctions are then caught only by the attribute check).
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

}  // namespace

bool isReachedWithoutLinks(void* handle, const char* path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  const FinalPathCall call = finalPathCall();
  if (!call) return true;
  const std::wstring opened = comparable(finalPath(call, handle));
  return !opened.empty() && equalIgnoringCase(opened, comparable(fullPath(widePath(path))));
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
