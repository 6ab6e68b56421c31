// The Western code page, as the WHATWG encoding standard maps it.
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <string>

using velmora::Windows1252;

TEST(Windows1252, ReadsBytesAsTheEncodingStandardMapsThem) {
  struct Case {
    std::string bytes, utf8;
  };
  const Case cases[] = {
      {"Am\xe9lie", "Am\xc3\xa9lie"},
      {"\x80", "\xe2\x82\xac"},          // euro sign
      {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},  // the five controls
      {"\x9f", "\xc5\xb8"},
      {"\xff", "\xc3\xbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Windows1252::toUtf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(Windows1252::fromUtf8(c.utf8), c.bytes) << c.bytes;
  }
}

TEST(Windows1252, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Windows1252::fromUtf8(Windows1252::toUtf8(byte)), byte) << b;
  }
}

TEST(Windows1252, TextOutsideTheCodePageHasNoBytes) {
  EXPECT_FALSE(Windows1252::fromUtf8("snow \xe2\x98\x83"));
  EXPECT_FALSE(Windows1252::fromUtf8("\xe9"));  // not UTF-8 to begin with
}
