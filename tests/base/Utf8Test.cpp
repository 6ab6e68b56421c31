// Well-formed UTF-8, the test that decides whether narrow text needs a legacy reading.
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

using velmora::Utf8;

TEST(Utf8, IsValidOnlyWhenWellFormed) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"plain", true},          {"\xc3\xa9\xf0\x9f\x98\x80", true},
      {"Am\xe9lie", false},     {"\xc0\x80", false},  // overlong
      {"\xed\xa0\x80", false},  // surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xe2\x82", false},      // cut short
      // past the first eight bytes, which are looked at as one
      {"A long plain title", true}, {"12345678\xc3\xa9 and more", true},
      {"A long plain title \xe9", false}, {"12345678\xe2\x82", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::isValid(c.bytes), c.utf8) << c.bytes;
  }
}
