/*
 * Pins down how CString treats its text as bytes: positions and lengths count bytes, out-of-range
 * counts are clamped, and null C strings act as empty ones. Case changes touch ASCII letters only,
 * and bytes that are not valid UTF-8 survive unchanged. The tests share no state, so they can run
 * in any order.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Passes the length along, so a zero byte inside the text would show up in a comparison instead of
// ending it.
std::string bytesOf(const CString& text) { return std::string(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength())); }

TEST(CStringTest, FindGivesByteIndexOrMinusOne) {
  const CString text("C:/movies/caf\xc3\xa9.avi");
  struct Case {
    const char* needle;
    int start;
    int expected;
  };
  // The text is 19 bytes long and é takes two of them (13 and 14), so ".avi" is at 15. Starting at
  // 19, the very end, finds nothing; a negative start counts as 0.
  const Case cases[] = {
      {"/", 0, 2},      {"/", 3, 9},   {"movies", 0, 3}, {".avi", 0, 15}, {"\xc3\xa9", 0, 13},
      {"mkv", 0, -1},   {"C", 1, -1},  {"", 0, 0},       {"i", 19, -1},   {"/", -5, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.Find(c.needle, c.start), c.expected) << c.needle << " from " << c.start;
  }
  EXPECT_EQ(text.Find('.'), 15);
  EXPECT_EQ(text.Find('/', 10), -1);
  EXPECT_EQ(text.Find('x'), -1);
  EXPECT_EQ(text.ReverseFind('/'), 9);
  EXPECT_EQ(CString().Find('a'), -1);
}

TEST(CStringTest, LeftRightMidClampToTheString) {
  const CString text("abcdef");
  EXPECT_EQ(text.Left(3), "abc");
  EXPECT_EQ(text.Left(0), "");
  EXPECT_EQ(text.Left(99), "abcdef");
  EXPECT_EQ(text.Left(-1), "");
  EXPECT_EQ(text.Right(2), "ef");
  EXPECT_EQ(text.Right(99), "abcdef");
  EXPECT_EQ(text.Mid(4), "ef");
  EXPECT_EQ(text.Mid(1, 2), "bc");
  // A start equal to the length is still valid and gives an empty string.
  EXPECT_EQ(text.Mid(6), "");
  EXPECT_EQ(text.Mid(2, 99), "cdef");
}

TEST(CStringTest, ConcatenatesStringsCharactersAndCStrings) {
  const CString folder("C:");
  EXPECT_EQ(folder + '/', "C:/");
  EXPECT_EQ('[' + folder, "[C:");
  EXPECT_EQ(folder + "/movies", "C:/movies");
  EXPECT_EQ("drive " + folder, "drive C:");
  EXPECT_EQ(folder + CString("/x"), "C:/x");
  CString path;
  path += "a";
  path += 'b';
  path += CString("c");
  // Appending null adds nothing, so the path stays "abc".
  path += static_cast<const char*>(nullptr);
  EXPECT_EQ(path, "abc");
  EXPECT_EQ(CString('-', 3), "---");
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
}

TEST(CStringTest, ComparesBytes) {
  const CString abc("abc");
  EXPECT_TRUE(abc == "abc");
  EXPECT_TRUE("abc" == abc);
  EXPECT_TRUE(abc == CString("abc"));
  EXPECT_TRUE(abc != "abd");
  EXPECT_TRUE("ab" != abc);
  EXPECT_TRUE(abc < "abd");
  EXPECT_TRUE("ab" < abc);
  EXPECT_FALSE(abc < abc);
  // High bytes sort after ASCII, as unsigned bytes do.
  EXPECT_TRUE(CString("z") < CString("\xe9"));
  EXPECT_LT(abc.Compare("abd"), 0);
  EXPECT_GT(abc.Compare("ab"), 0);
  EXPECT_EQ(CString("MoViE.AVI").CompareNoCase("movie.avi"), 0);
  // é and É differ in their second byte (A9 and 89), and only ASCII case is folded.
  EXPECT_NE(CString("\xc3\xa9").CompareNoCase("\xc3\x89"), 0);
}

TEST(CStringTest, FormatsLikePrintf) {
  CString text;
  // %05.1f rounds to 3.1 and pads with zeros to five characters: 003.1.
  text.Format("%d-%s-%c-%05.1f", 42, "x", 'y', 3.14159);
  EXPECT_EQ(text, "42-x-y-003.1");
  const std::string longText(5000, 'q');
  text.Format("<%s>", longText.c_str());
  // 5000 letters and the two brackets: long output must not be cut.
  EXPECT_EQ(text.GetLength(), 5002);
  text.Format("%s", "");
  EXPECT_TRUE(text.IsEmpty());
}

TEST(CStringTest, BufferRoundTripKeepsBytesThatAreNotUtf8) {
  const char invalid[] = "\xff\xfe\x80 name \xc3(";
  CString text;
  char* buffer = text.GetBuffer(64);
  // The size includes the closing zero, which ReleaseBuffer needs to find the end when it gets no
  // length.
  std::memcpy(buffer, invalid, sizeof invalid);
  text.ReleaseBuffer();
  EXPECT_EQ(bytesOf(text), std::string(invalid));

  // GetBuffer keeps the content; an explicit length cuts there, -1 at the first zero byte.
  buffer = text.GetBuffer(2);
  // Asking for 2 bytes does not shorten the 11 already there, so the third can still be read.
  EXPECT_EQ(std::string(buffer, 3), "\xff\xfe\x80");
  text.ReleaseBuffer(2);
  EXPECT_EQ(bytesOf(text), "\xff\xfe");

  buffer = text.GetBuffer(10);
  std::strcpy(buffer, "ab");
  text.ReleaseBuffer();
  EXPECT_EQ(text.GetLength(), 2);
}

TEST(CStringTest, ModifiesCaseAndSpaceOfAsciiOnly) {
  CString text("Mixed \xc3\xa9 Case\t\n");
  text.TrimRight();
  EXPECT_EQ(text, "Mixed \xc3\xa9 Case");
  // In Windows-1252 the byte C3 alone is a capital letter; lowering byte by byte there would make
  // it E3 and break the é.
  text.MakeLower();
  EXPECT_EQ(text, "mixed \xc3\xa9 case");
  text.Empty();
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
