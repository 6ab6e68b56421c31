#pragma once

#include <string_view>

namespace velmora {

// What a POSIX locale name (language[_territory][.codeset][@modifier], as in "ru_RU.UTF-8" or
// "sr_RS@latin") says of the legacy Windows code page its users' older files hold: the code page
// Windows gives the same language by default.
class LocaleLanguage {
public:
  // Windows-1252 for Western languages, "C", "POSIX" and names it does not know.
  static unsigned codePage(std::string_view localeName);
};

}  // namespace velmora
