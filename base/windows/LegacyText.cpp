#include "LegacyText.h"

#include <windows.h>

namespace velmora {
namespace {

std::wstring toWide(UINT codePage, DWORD flags, std::string_view bytes) {
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length);
  return wide;
}

// Empty when some character has no bytes in the code page.
std::optional<std::string> fromWide(UINT codePage, DWORD flags, const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  BOOL* const usedDefault = codePage == CP_UTF8 ? nullptr : &defaulted;
  const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefault);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) ::WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr, usedDefault);
  if (defaulted || (length == 0 && !wide.empty())) return std::nullopt;
  return bytes;
}

}  // namespace

// The system reads what its table leaves undefined in its own way (U+FFFD, or a private-use
// or default character); either way the field's own bytes stay until it is edited.
std::string LegacyText::toUtf8(unsigned codePage, std::string_view bytes) {
  return fromWide(CP_UTF8, 0, toWide(codePage, 0, bytes)).value_or(std::string());
}

std::optional<std::string> LegacyText::fromUtf8(unsigned codePage, std::string_view utf8) {
  const std::wstring wide = toWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8);
  if (wide.empty() && !utf8.empty()) return std::nullopt;
  return fromWide(codePage, WC_NO_BEST_FIT_CHARS, wide);
}

}  // namespace velmora
