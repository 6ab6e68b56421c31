#include "WidePath.h"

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

std::string narrowName(const wchar_t* name) {
  const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, name, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

}  // namespace velmora
