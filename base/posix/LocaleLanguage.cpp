#include "LocaleLanguage.h"

namespace velmora {
namespace {

struct Language {
  std::string_view language;
  std::string_view variant;  // a territory or a modifier; empty: any
  unsigned codePage;
};

// The more specific entry of a language comes first.
constexpr Language kLanguages[] = {
    {"sr", "latin", 1250}, {"uz", "cyrillic", 1251}, {"zh", "TW", 950}, {"zh", "HK", 950}, {"zh", "MO", 950},
    {"cs", "", 1250}, {"pl", "", 1250}, {"hu", "", 1250}, {"sk", "", 1250}, {"sl", "", 1250},
    {"hr", "", 1250}, {"ro", "", 1250}, {"bs", "", 1250}, {"sq", "", 1250},
    {"ru", "", 1251}, {"uk", "", 1251}, {"be", "", 1251}, {"bg", "", 1251}, {"sr", "", 1251},
    {"mk", "", 1251}, {"kk", "", 1251}, {"ky", "", 1251}, {"tt", "", 1251}, {"mn", "", 1251},
    {"el", "", 1253}, {"tr", "", 1254}, {"az", "", 1254}, {"uz", "", 1254}, {"he", "", 1255},
    {"ar", "", 1256}, {"fa", "", 1256}, {"ur", "", 1256}, {"lt", "", 1257}, {"lv", "", 1257},
    {"et", "", 1257}, {"vi", "", 1258}, {"th", "", 874},  {"ja", "", 932},  {"zh", "", 936},
    {"ko", "", 949},
};

constexpr unsigned kWestern = 1252;

// The part of `name` from just after `mark` up to the next of the marks that may follow it.
std::string_view partAfter(std::string_view name, char mark, std::string_view followers) {
  const std::size_t start = name.find(mark);
  if (start == std::string_view::npos) return {};
  const std::string_view rest = name.substr(start + 1);
  return rest.substr(0, rest.find_first_of(followers));
}

}  // namespace

unsigned LocaleLanguage::codePage(std::string_view localeName) {
  const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
  const std::string_view territory = partAfter(localeName, '_', ".@");
  const std::string_view modifier = partAfter(localeName, '@', "");
  for (const Language& entry : kLanguages) {
    const bool variantFits = entry.variant.empty() || entry.variant == territory || entry.variant == modifier;
    if (entry.language == language && variantFits) return entry.codePage;
  }
  return kWestern;
}

}  // namespace velmora
