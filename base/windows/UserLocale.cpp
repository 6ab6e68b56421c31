#include "UserLocale.h"

#include <windows.h>

namespace velmora {

// The locale's default ANSI code page, which stays the legacy one when the manifest makes the
// process's own code page UTF-8.
unsigned UserLocale::codePage() {
  unsigned number = 0;
  const int got = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPSTR>(&number), sizeof number);
  return got > 0 ? number : 0;
}

}  // namespace velmora
