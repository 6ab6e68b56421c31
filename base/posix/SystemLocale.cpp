#include "SystemLocale.h"

#include "LocaleLanguage.h"

#include <cstdlib>

namespace velmora {

// The name comes from the environment, in POSIX's order, rather than from setlocale: a locale
// the system has not generated still names the user's language, while setlocale would fall back
// to "C" (and the companion never sets a locale at all).
unsigned SystemLocale::codePage() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name && *name) return LocaleLanguage::codePage(name);
  }
  return LocaleLanguage::codePage("C");
}

}  // namespace velmora
