#include "SystemLocale.h"

#include <windows.h>

#include <charconv>
#include <string_view>

namespace velmora {
namespace {

// The system's ANSI code page as the registry keeps it: GetACP() says 65001 once the manifest
// makes the process's code page UTF-8, while this value stays the system's own.
unsigned registeredCodePage() {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
    return 0;
  char text[16] = {};
  DWORD size = sizeof text - 1, type = 0;
  const LONG got = ::RegQueryValueExA(key, "ACP", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  ::RegCloseKey(key);
  if (got != ERROR_SUCCESS || type != REG_SZ) return 0;
  const std::string_view digits(text);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

}  // namespace

// Where the system itself is set to UTF-8 (the registry says 65001), the system locale's own
// legacy code page is what older programs there wrote in.
unsigned SystemLocale::codePage() {
  const unsigned registered = registeredCodePage();
  if (registered != 0 && registered != CP_UTF8) return registered;
  unsigned number = 0;
  const int got = ::GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPSTR>(&number), sizeof number);
  return got > 0 ? number : 0;
}

}  // namespace velmora
