#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A legacy Windows code page: how narrow text that is not UTF-8 reads, and how an edited field
// read so goes back. Both programs on both systems read text through this one definition;
// Windows-1252 has the WHATWG mapping everywhere, the others come from the system (iconv on
// Linux, the code-page services on Windows).
class CodePage {
public:
  static constexpr unsigned kWestern = 1252;

  // The legacy code page the user's older programs wrote in, the system locale's (SystemLocale.h),
  // Windows-1252 when it has none of those below.
  static CodePage user();
  // Empty unless `number` is one of 874, 932, 936, 949, 950, 1250 to 1258.
  static std::optional<CodePage> of(unsigned number);
  static constexpr const char* kNumbers = "874, 932, 936, 949, 950 or 1250 to 1258";

  unsigned number() const { return m_number; }
  // Every byte string has a reading: a byte or sequence the code page leaves undefined reads as
  // the system reads it (U+FFFD with iconv) and the rest reads on.
  std::string toUtf8(std::string_view bytes) const;
  // Empty when some character has no bytes in the code page (or `utf8` is not UTF-8).
  std::optional<std::string> fromUtf8(std::string_view utf8) const;

  // Narrow text as both programs read it: the bytes themselves when they are valid UTF-8,
  // otherwise their reading in this code page.
  std::string narrowToUtf8(std::string_view bytes) const;
  // Edited text back to narrow text: in this code page when the field was read in it and every
  // character has bytes there, else UTF-8.
  std::string narrowFromUtf8(std::string_view utf8, bool readInCodePage) const;

  bool operator==(const CodePage&) const = default;

private:
  explicit CodePage(unsigned number) : m_number(number) {}

  unsigned m_number;
};

}  // namespace velmora
