#include "SystemLocale.h"

#include <windows.h>

namespace velmora {

// The system locale's default ANSI code page: what GetACP() gave before the manifest made the
// process's code page UTF-8, and what older programs kept writing in when the system itself is
// set to UTF-8.
unsigned SystemLocale::codePage() {
  unsigned number = 0;
  const int got = ::GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPSTR>(&number), sizeof number);
  return got > 0 ? number : 0;
}

}  // namespace velmora
