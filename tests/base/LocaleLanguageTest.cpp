// On Linux the user's legacy code page comes from the language of the locale's name.
#include "CodePage.h"
#include "LocaleLanguage.h"
#include "LocaleVariables.h"

#include <gtest/gtest.h>

using velmora::CodePage;
using velmora::LocaleLanguage;

TEST(LocaleLanguage, NamesTheCodePageWindowsGivesTheLanguage) {
  struct Case {
    const char* locale;
    unsigned codePage;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},       {"bg_BG.CP1251", 1251}, {"sr_RS", 1251},
      {"sr_RS@latin", 1250}, {"cs_CZ.UTF-8", 1250}, {"pl", 1250},           {"el_GR.UTF-8", 1253},
      {"tr_TR", 1254},       {"he_IL", 1255},       {"ar_EG.UTF-8", 1256},  {"lt_LT", 1257},
      {"vi_VN", 1258},       {"th_TH", 874},        {"ja_JP.eucJP", 932},   {"zh_CN.GB18030", 936},
      {"zh_SG", 936},        {"ko_KR.UTF-8", 949},  {"zh_TW.UTF-8", 950},   {"zh_HK", 950},
      {"uz_UZ", 1254},       {"uz_UZ@cyrillic", 1251},
      // Western, neutral and unknown names
      {"de_DE@euro", 1252},  {"en_US.UTF-8", 1252}, {"C", 1252},            {"C.UTF-8", 1252},
      {"POSIX", 1252},       {"", 1252},            {"xx_YY", 1252},
      // a language is matched whole, never by its first letters
      {"bem_ZM", 1252},      {"rue_UA", 1252},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleLanguage::codePage(c.locale), c.codePage) << c.locale;
}


// The variables count in POSIX's order, an empty one not at all; the locale need not exist on
// the system (most are never generated), as only its name is read.
TEST(LocaleLanguage, TheUserCodePageFollowsTheLocaleVariables) {
  struct Case {
    const char *all, *ctype, *lang;
    unsigned codePage;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", nullptr, nullptr, 1251}, {"el_GR.UTF-8", "ja_JP.UTF-8", "ru_RU", 1253},
      {"", "ja_JP.UTF-8", "ru_RU", 932},       {nullptr, nullptr, "pl_PL.UTF-8", 1250},
      {nullptr, nullptr, nullptr, 1252},       {"C", nullptr, "ru_RU.UTF-8", 1252},
  };
  velmora::test::LocaleVariables environment;
  for (const Case& c : cases) {
    environment.set(c.all, c.ctype, c.lang);
    EXPECT_EQ(CodePage::user().number(), c.codePage) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-");
  }
}
