#include <afxwin.h>
#include <gtest/gtest.h>

#include "MultiByteText.h"

#include <string>

namespace {

// In code page 932 the second byte of ソ is 0x5C and of 表 is 0x95, of ー 0x5B; a search for a
// backslash or a comparison must take each character whole. Run as afx.cp932 (a Japanese locale).
// Windows only: Linux narrow text is UTF-8 or Windows-1252, neither a double-byte code page.
TEST(CStringTest, SearchesAndComparisonsTakeDoubleByteCharactersWhole) {
  if (GetACP() != 932) GTEST_SKIP() << "needs code page 932: run with LC_ALL=ja_JP.UTF-8 under Wine";
  MultiByteText::UseAnsiCodePage();
  const CString path("C:\\\x83\x5c\x83\x74\x83\x67\\\x95\x5c.avi");  // C:\ソフト\表.avi
  EXPECT_EQ(path.Find('\\'), 2);
  EXPECT_EQ(path.Find('\\', 3), 9);
  EXPECT_EQ(path.ReverseFind('\\'), 9);
  EXPECT_EQ(CString("\x83\x5c").Find('\\'), -1);
  EXPECT_EQ(CString("\x83\x5c.avi").Find("\\.avi"), -1);
  EXPECT_EQ(path.Find(".avi"), 12);
  // A lead byte followed by an ASCII-looking trail sorts as the character, not as the bytes.
  EXPECT_GT(CString("\x83\x5c").Compare("\x83\x41"), 0);
  EXPECT_NE(CString("\x83\x61").CompareNoCase("\x83\x41"), 0);  // a trail 'a' is no letter
  EXPECT_EQ(CString("\x83\x5c" "A").CompareNoCase("\x83\x5c" "a"), 0);
  CString lowered("\x83\x41" "B");  // ア, then B
  lowered.MakeLower();
  EXPECT_EQ(std::string(lowered), "\x83\x41" "b");
}

}  // namespace
