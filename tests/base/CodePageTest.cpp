// The legacy code pages both programs read non-UTF-8 text in, through each system's own
// conversions (iconv on Linux, the code-page services under Windows and Wine).
#include "CodePage.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

using velmora::CodePage;

namespace {

CodePage page(unsigned number) {
  const std::optional<CodePage> codePage = CodePage::of(number);
  EXPECT_TRUE(codePage) << number;
  return codePage.value_or(CodePage::user());
}

struct Reading {
  unsigned codePage;
  std::string bytes, utf8;
};

// One text of each code page, written out from the code pages' published tables.
const Reading kReadings[] = {
    {1251, "\xd4\xe8\xeb\xfc\xec", "\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd0\xbc"},  // Фильм
    {1250, "Dvo\xf8\xe1k \x8a", "Dvo\xc5\x99\xc3\xa1k \xc5\xa0"},                 // Dvořák Š
    {1253, "\xe1\xe2\xe3", "\xce\xb1\xce\xb2\xce\xb3"},                           // αβγ
    {1254, "\xf0", "\xc4\x9f"},                                                   // ğ
    {1255, "\xf9\xec\xe5\xed", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},               // שלום
    {1256, "\xc7", "\xd8\xa7"},                                                   // ا
    {1257, "\xe0", "\xc4\x85"},                                                   // ą
    {1258, "Vi\xeat", "Vi\xc3\xaat"},                                             // Viêt
    {874, "\xa1", "\xe0\xb8\x81"},                                                // ก
    // Double-byte: a trail byte 0x5C is no backslash, and a single byte may be a whole letter.
    {932, "\x83\x5c\x95\x5c\xb1", "\xe3\x82\xbd\xe8\xa1\xa8\xef\xbd\xb1"},        // ソ表ｱ
    {936, "\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"},                        // 中文
    {949, "\xc7\xd1", "\xed\x95\x9c"},                                            // 한
    {950, "\xa4\xa4", "\xe4\xb8\xad"},                                            // 中
    // The Western code page keeps the encoding standard's mapping, the five controls included.
    {1252, "Caf\xe9 \x80\x81", "Caf\xc3\xa9 \xe2\x82\xac\xc2\x81"},
};

}  // namespace

TEST(CodePage, ReadsAndWritesEachLegacyCodePage) {
  for (const Reading& r : kReadings) {
    const CodePage codePage = page(r.codePage);
    EXPECT_EQ(codePage.toUtf8(r.bytes), r.utf8) << r.codePage;
    EXPECT_EQ(codePage.fromUtf8(r.utf8), r.bytes) << r.codePage;
    EXPECT_EQ(codePage.narrowToUtf8(r.bytes), r.utf8) << r.codePage;
    EXPECT_EQ(codePage.narrowToUtf8(r.utf8), r.utf8) << r.codePage << ": UTF-8 stays UTF-8";
  }
}

TEST(CodePage, TextOutsideTheCodePageHasNoBytes) {
  const Reading cases[] = {
      {1251, "", "caf\xc3\xa9"},             // é
      {1253, "", "\xd0\x96"},                // Ж
      {932, "", "caf\xc3\xa9"},              // é
      {1252, "", "snow \xe2\x98\x83"},       // ☃
      {1251, "", "\xe9"},                    // not UTF-8 to begin with
      {932, "", "\xe3\x82"},                 // cut short
  };
  for (const Reading& c : cases) EXPECT_FALSE(page(c.codePage).fromUtf8(c.utf8)) << c.codePage << " " << c.utf8;
}

// A byte the code page leaves undefined, or a lead byte without its trail, does not stop the
// reading: what follows still reads, and the whole is UTF-8 that can be shown.
TEST(CodePage, EveryByteStringHasAReading) {
  const Reading cases[] = {
      {1251, "\x98\xd4", "\xd0\xa4"},  // 0x98 is undefined in 1251
      {932, "\xa0\x83\x5c", "\xe3\x82\xbd"},
      {936, "\xd6\xd0\xff", ""},  // a lead byte at the end of a field cut in two
      {932, "\x83\x5c\x83", ""},
  };
  for (const Reading& c : cases) {
    const std::string reading = page(c.codePage).toUtf8(c.bytes);
    EXPECT_TRUE(velmora::Utf8::isValid(reading)) << c.codePage;
    EXPECT_FALSE(reading.empty()) << c.codePage;
    EXPECT_EQ(reading.substr(reading.size() - c.utf8.size()), c.utf8) << c.codePage;
  }
}

// An edited field goes back in the code page it was read in when the text fits, else in UTF-8;
// one that was UTF-8 stays UTF-8.
TEST(CodePage, EditedTextGoesBackInTheCodePageItWasReadInWhenItFits) {
  struct Case {
    unsigned codePage;
    std::string utf8;
    bool readInCodePage;
    std::string bytes;
  };
  const Case cases[] = {
      {1251, "\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd0\xbc 2", true, "\xd4\xe8\xeb\xfc\xec 2"},
      {1251, "\xd0\xa4 caf\xc3\xa9", true, "\xd0\xa4 caf\xc3\xa9"},  // é is not in 1251
      {1251, "\xd0\xa4", false, "\xd0\xa4"},
      {932, "\xe3\x82\xbd\xe8\xa1\xa8", true, "\x83\x5c\x95\x5c"},
      {1252, "Caf\xc3\xa9", true, "Caf\xe9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(page(c.codePage).narrowFromUtf8(c.utf8, c.readInCodePage), c.bytes) << c.codePage << " " << c.utf8;
}

TEST(CodePage, OnlyTheLegacyWindowsCodePagesAreKnown) {
  for (unsigned number : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u})
    EXPECT_EQ(CodePage::of(number).value_or(CodePage::user()).number(), number);
  for (unsigned number : {0u, 437u, 850u, 1200u, 1249u, 1259u, 65001u}) EXPECT_FALSE(CodePage::of(number)) << number;
}
