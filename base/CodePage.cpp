/*
 * Converts narrow text to and from UTF-8, sending page 1252 to Windows1252 and the others to
 * LegacyText. A CodePage is made only with a listed number, so neither converter is handed
 * another. Reading tries UTF-8 first; writing falls back to it.
 */
#include "CodePage.h"

#include "LegacyText.h"
#include "SystemLocale.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

constexpr std::array<unsigned, 14> kLegacyPages = {874, 932, 936, 949, 950, 1250, 1251,
                                                   1252, 1253, 1254, 1255, 1256, 1257, 1258};

}  // namespace

// A locale number outside the list, such as 65001, gives 1252.
CodePage CodePage::user() { return of(SystemLocale::codePage()).value_or(CodePage(kWestern)); }

std::optional<CodePage> CodePage::of(unsigned number) {
  if (std::find(kLegacyPages.begin(), kLegacyPages.end(), number) == kLegacyPages.end()) return std::nullopt;
  return CodePage(number);
}

std::string CodePage::toUtf8(std::string_view bytes) const {
  return m_number == kWestern ? Windows1252::toUtf8(bytes) : LegacyText::toUtf8(m_number, bytes);
}

std::optional<std::string> CodePage::fromUtf8(std::string_view utf8) const {
  return m_number == kWestern ? Windows1252::fromUtf8(utf8) : LegacyText::fromUtf8(m_number, utf8);
}

std::string CodePage::narrowToUtf8(std::string_view bytes) const {
  return Utf8::isValid(bytes) ? std::string(bytes) : toUtf8(bytes);
}

std::string CodePage::narrowFromUtf8(std::string_view utf8, bool readInCodePage) const {
  if (readInCodePage) {
    // One character without bytes in the page sends the whole text back as UTF-8, so the two
    // encodings never mix.
    if (std::optional<std::string> bytes = fromUtf8(utf8)) return *bytes;
  }
  return std::string(utf8);
}

}  // namespace velmora
