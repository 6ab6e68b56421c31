// Drives the real velmora-tag binary over files in a temporary folder.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

using TagToolTest = ToolFixture;

// The newline in the author and the 0x1a in the comment make a rewrite that tidies fields it was
// not given show up as a byte difference.
const std::string kForeign = makeTrailer({"Old Movie", "Old\nAuthor", "1954", "kept \x1a bytes", "019", 2});

}  // namespace

// The second set must replace the trailer the first one wrote: the file is compared with the movie
// data plus a single trailer, so another one appended after it would fail.
TEST_F(TagToolTest, SetAppendsOnceThenRewritesAndShowPrintsItBack) {
  const std::string data = movieData(3000);
  const std::string path = file("f.avi", data);
  ASSERT_EQ(run({"set", "--comment", "hi", path}).status, 0);
  EXPECT_EQ(readFile(path), data + makeTrailer({"", "", "", "hi", "000", 0}));  // a new tag's genre is digits
  // Covers both forms of a long option, with an equals sign and with a separate value, and a genre
  // name whose case differs from the list's.
  const ToolRun second = run({"set", "--movie=Title", "--genre", "comedy", "--rating", "3", path});
  ASSERT_EQ(second.status, 0) << second.err;
  // The name comedy is stored as its number in three digits, 007, and the comment hi carries over
  // from the tag already in the file.
  EXPECT_EQ(readFile(path), data + makeTrailer({"Title", "", "", "hi", "007", 3}));
  const ToolRun shown = run({"show", "--json", path});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "{\"path\":\"" + inJson(path) +
                           "\",\"tagged\":true,\"movie\":\"Title\",\"author\":\"\",\"year\":\"\",\"comment\":\"hi\","
                           "\"genre\":7,\"genre_name\":\"Comedy\",\"rating\":3,\"rating_name\":\"PG-13\"}\n");
  EXPECT_EQ(shown.err, "");
}

TEST_F(TagToolTest, SetKeepsTheExactBytesOfFieldsNotGiven) {
  const std::string data = movieData(500);
  const std::string path = file("f.avi", data + kForeign);
  ASSERT_EQ(run({"set", "--year", "2001", path}).status, 0);
  std::string expected = kForeign;
  // The year is the four bytes at offset 60, right before the comment at 64. The rest of the old
  // trailer must come back byte for byte, control characters included.
  expected.replace(60, 4, "2001");
  EXPECT_EQ(readFile(path), data + expected);
}

// Two rules meet here: a field that is set is filled with zeros to its full width, and a field
// that is not set keeps even the bytes hidden behind its first zero.
TEST_F(TagToolTest, EditedFieldsKeepNothingOfTheirOldTextWhileOthersKeepTheirBytes) {
  const std::string data = movieData(500);
  // The explicit length of 10 is needed: built from the literal alone, the string would stop at
  // the zero and hold just Ann, leaving no hidden bytes to check.
  const std::string old = makeTrailer({"Short Long Secret Title", std::string("Ann\0hidden", 10), "1954",
                                       "a secret comment", "019", 2});
  const std::string path = file("f.avi", data + old);
  const ToolRun result = run({"set", "--comment", "", "--movie", "Short", path});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string expected = old;
  // Short takes 5 of the movie's 32 bytes and zeros the other 27; writing just the text and one
  // terminator would leave the tail of the old title in the file.
  expected.replace(0, 32, "Short" + std::string(27, '\0'));
  // An empty value on the command line counts as given: it clears the 48 bytes of the comment,
  // where leaving the option out would keep them.
  expected.replace(64, 48, std::string(48, '\0'));
  EXPECT_EQ(readFile(path), data + expected);
}

TEST_F(TagToolTest, JsonKeepsEveryByteOfPathsAndFields) {
#ifdef _WIN32
  // Windows names are UTF-16, which the UTF-8 code page holds whole: every path is text.
  const std::string name = "caf\xc3\xa9 name.avi", other = "cafe name.avi";
  const auto pathInJson = [](const std::string& path) { return "\"" + inJson(path) + "\""; };
#else
  // A lone 0xff or 0xfe is not valid UTF-8, so the path cannot be a JSON string and is expected as
  // an object holding its bytes in base64.
  const std::string name = "bad\xff name.avi", other = "bad\xfe name.avi";
  const auto pathInJson = [](const std::string& path) { return "{\"bytes\":\"" + base64(path) + "\"}"; };
#endif
  // The movie holds bytes that are not UTF-8, the year a three-byte sequence cut after two, and
  // the genre text that is not a plain number. The author and comment are valid UTF-8 that needs
  // escaping.
  const std::string path = file(name, makeTrailer({"\xff\xfe ok \xc3\xa9", "tab\tquote\"back\\", "\xe2\x82",
                                                   "\x01\x7f nel\xc2\x85 ls\xe2\x80\xa8 ps\xe2\x80\xa9", "0x", -1}));
  // This neighbour's name differs in a single character. Output that put a replacement character
  // for the invalid byte could not tell the two apart.
  file(other, "");
  const ToolRun shown = run({"show", "--json", path});
  EXPECT_EQ(shown.status, 0);
  // One invalid byte turns the whole field to Windows-1252, so the valid pair c3 a9 in the movie
  // reads as two characters. The year's e2 82 becomes 4oI= in base64. Genre 0x keeps its bytes yet
  // is named Action, as number 0 is, while rating -1 has no name.
  EXPECT_EQ(shown.out, "{\"path\":" + pathInJson(path) +
                           ",\"tagged\":true,\"movie\":{\"bytes\":\"" + base64("\xff\xfe ok \xc3\xa9") +
                           "\",\"text\":\"\xc3\xbf\xc3\xbe ok \xc3\x83\xc2\xa9\",\"code_page\":1252},\"author\":\"tab\\tquote\\\"back\\\\\","
                           "\"year\":{\"bytes\":\"4oI=\",\"text\":\"\xc3\xa2\xe2\x80\x9a\",\"code_page\":1252},"
                           "\"comment\":\"\\u0001\x7f nel\\u0085 ls\\u2028 ps\\u2029\",\"genre\":{\"bytes\":\"MHg=\",\"text\":\"0x\","
                           "\"code_page\":1252},\"genre_name\":\"Action\","
                           "\"rating\":-1,\"rating_name\":null}\n");
}

// Plain text is looked at eight bytes at a time: a byte that needs care is found wherever it falls.
TEST_F(TagToolTest, JsonFindsEscapesAndForeignBytesAnywhereInALongField) {
  struct Case {
    std::string raw;
    std::string json;  // empty: the field goes out as bytes
  };
  // The cases cover the quote, the backslash, control characters below 0x20, a two-byte control
  // character, a two-byte letter that passes unchanged, and a byte that is not UTF-8.
  const Case cases[] = {{"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"}, {"\x1f", "\\u001f"},
                        {"\xc2\x85", "\\u0085"}, {"\xc3\xa9", "\xc3\xa9"}, {"\xff", ""}};
  for (const Case& c : cases) {
    // With blocks of eight, 7 is the last byte of the first block, 8 the first of the second, 17
    // lies inside the third and 40 opens the sixth. At 7 a two-byte character straddles two
    // blocks.
    for (const std::size_t at : {7u, 8u, 17u, 40u}) {
      // The z shows that the text after the special byte still comes out. The longest comment is
      // 40 + 2 + 1 = 43 bytes, within the field's 48.
      const std::string comment = std::string(at, 'a') + c.raw + "z";
      const ToolRun shown = run({"show", "--json", file("long.avi", makeTrailer({"", "", "", comment, "000", 0}))});
      const std::string expected = c.json.empty() ? "\"comment\":{\"bytes\":\"" + base64(comment) + "\""
                                                  : "\"comment\":\"" + std::string(at, 'a') + c.json + "z\"";
      EXPECT_NE(shown.out.find(expected), std::string::npos) << at << ": " << shown.out;
    }
  }
}

// Each field as the editor reads it (UTF-8 when it is valid, else in the code page of a Western
// locale, Windows-1252), in UTF-8.
TEST_F(TagToolTest, TextShowsFieldsAsTheEditorReadsThemWithControlsReplaced) {
  // Byte 0x9b appears twice on purpose: after c2 in the valid UTF-8 movie it is a control
  // character, while in the comment, which is not UTF-8, it is a Windows-1252 quotation mark.
  const std::string path = file("f.avi", makeTrailer({"esc\x1b[2J c1\xc2\x9b", "ls\xe2\x80\xa8ps\xe2\x80\xa9", "\x81",
                                                      "Am\xe9lie \x80\x9b", "000", 0}));
  const ToolRun shown = run({"show", path});
  // A replaced character gives one question mark however many bytes it had: the three-byte
  // separators in the author become one each. The year's 0x81 has no character in Windows-1252 and
  // is replaced too.
  EXPECT_EQ(shown.out, path + "\n  Movie:   esc?[2J c1?\n  Author:  ls?ps?\n  Year:    ?\n  Genre:   0 (Action)\n"
                              "  Rating:  0 (Unrated)\n  Comment: Am\xc3\xa9lie \xe2\x82\xac\xe2\x80\xba\n");
}

TEST_F(TagToolTest, NamesThatWouldDriveATerminalAreQuotedSoTheyPasteBack) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names cannot hold control characters";
#else
  // Ordinary text stays in single quotes and control or invalid bytes go into $'...' pieces. A
  // tail therefore closes the quote opened before the folder, and a name ending in such a byte,
  // like the lone escape, has no further quote to open.
  const struct {
    std::string name;
    std::string quotedTail;  // what follows the quoted folder: '/tmp/.../
  } cases[] = {
      {"evil\x1b]0;PWNED\a\x1b[2J", "evil'$'\\033'']0;PWNED'$'\\a\\033''[2J'"},
      {"fake\n  Movie:   Forged", "fake'$'\\n''  Movie:   Forged'"},
      {"it's\xff", "it'\\''s'$'\\377'"},
      {"\x1b", "'$'\\033'"},
  };
  for (const auto& c : cases) {
    const std::string path = file(c.name, "");
    const std::string quoted = "'" + m_dir.path() + kSep + c.quotedTail;
    EXPECT_EQ(run({"show", path}).out, quoted + ": no tag\n");
    // Bash reads the quoted name back, since $'...' is its syntax, and printf %s adds no newline,
    // so the output must equal the original path byte for byte.
    EXPECT_EQ(runCommand({"/bin/bash", "-c", "printf %s " + quoted}).out, path);
    std::filesystem::remove(path);
    // With the file gone the name goes through an error message on stderr, which must quote it
    // just as the listing did.
    EXPECT_EQ(run({"show", path}).err, "velmora-tag: " + quoted + ": No such file or directory\n");
  }
  // A space or an apostrophe alone does not bring on quoting; an empty name does, as it would
  // otherwise be invisible in the message.
  EXPECT_EQ(run({"show", "plain name's.avi"}).err, "velmora-tag: plain name's.avi: No such file or directory\n");
  EXPECT_EQ(run({"show", ""}).err, "velmora-tag: '': No such file or directory\n");
#endif
}

// The files are created out of order, so the listing's order has to come from the walk.
TEST_F(TagToolTest, FoldersAreWalkedRecursivelyInNameOrder) {
  makeFolder(m_dir.path("lib"));
  makeFolder(m_dir.path("lib/b"));
  file("lib/c.avi", movieData(10) + makeTrailer({"C", "", "", "", "021", 5}));
  file("lib/b/z.avi", movieData(40));
  file("lib/a.avi", makeTrailer({"A", "", "", "", "030", 9}));
  file("lib/B.avi", makeTrailer({"Upper", "", "", "", "", 0}));
  const ToolRun shown = run({"show", "--json", m_dir.path("lib")});
  EXPECT_EQ(shown.status, 0);
  const std::string d = m_dir.path("lib"), lib = inJson(d + kSep);
  // Names sort by byte value, which puts B.avi before a.avi, and folder b takes its place between
  // a.avi and c.avi. Genre 30 and rating 9 are outside the lists: their numbers are kept and their
  // names are null. An empty genre goes out as empty bytes.
  EXPECT_EQ(shown.out,
            "{\"path\":\"" + lib + "B.avi\",\"tagged\":true,\"movie\":\"Upper\",\"author\":\"\",\"year\":\"\","
            "\"comment\":\"\",\"genre\":{\"bytes\":\"\",\"text\":\"\",\"code_page\":1252},\"genre_name\":null,\"rating\":0,"
            "\"rating_name\":\"Unrated\"}\n"
            "{\"path\":\"" + lib + "a.avi\",\"tagged\":true,\"movie\":\"A\",\"author\":\"\",\"year\":\"\",\"comment\":\"\","
            "\"genre\":30,\"genre_name\":null,\"rating\":9,\"rating_name\":null}\n"
            "{\"path\":\"" + lib + "b" + inJson(kSep) + "z.avi\",\"tagged\":false,\"movie\":null,\"author\":null,\"year\":null,\"comment\":null,"
            "\"genre\":null,\"genre_name\":null,\"rating\":null,\"rating_name\":null}\n"
            "{\"path\":\"" + lib + "c.avi\",\"tagged\":true,\"movie\":\"C\",\"author\":\"\",\"year\":\"\",\"comment\":\"\","
            "\"genre\":21,\"genre_name\":\"Western\",\"rating\":5,\"rating_name\":\"NC-17\"}\n");
  // A folder given with its separator lists the same paths, with no doubled separator.
  const ToolRun text = run({"show", d + kSep + "b" + kSep, d + kSep + "c.avi"});
  // An empty field prints its label with no space after the colon.
  EXPECT_EQ(text.out, d + kSep + "b" + kSep + "z.avi: no tag\n" + d + kSep +
                          "c.avi\n  Movie:   C\n  Author:\n  Year:\n  Genre:   21 (Western)\n"
                          "  Rating:  5 (NC-17)\n  Comment:\n");
}

TEST_F(TagToolTest, RefusedFilesAreNamedAndTheOthersStillChange) {
  const std::string data = movieData(700);
  const std::string good1 = file("1.avi", data), good2 = file("4.avi", data);
  const std::string readOnly = file("2.avi", data + kForeign);
  makeReadOnly(readOnly);  // read only even for root
  const std::string missing = m_dir.path("3.avi");
  // The three refusals stand between two good files, so the last one changes only if the run
  // carries on after a failure. Unlike show, set does not walk into a folder.
  const ToolRun result = run({"set", "--author", "New", good1, readOnly, missing, m_dir.path(), good2});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(readOnly + ": File is read only\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(missing + ": No such file"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(m_dir.path() + ": is a folder"), std::string::npos) << result.err;
  EXPECT_EQ(readFile(readOnly), data + kForeign);
  // A set on a missing path must not create the file.
  EXPECT_FALSE(exists(missing));
  EXPECT_EQ(readFile(good1), data + makeTrailer({"", "New", "", "", "000", 0}));
  EXPECT_EQ(readFile(good2), readFile(good1));
  EXPECT_EQ(result.out, "");
}

// A value given on the command line is wrong for every file alike: said once, and no file is opened
// (the missing one would be reported if it were).
TEST_F(TagToolTest, ValuesThatDoNotFitAreOneUsageErrorBeforeAnyFileIsOpened) {
  // Lengths count bytes, not characters: 47 letters and a two-byte é make 48 characters but 49
  // bytes. 2147483648 is one past the largest 32-bit signed integer and the long negative number
  // does not fit 64 bits; both must be reported as typed, not wrapped into the range.
  const struct {
    std::vector<std::string> option;
    const char* message;
  } cases[] = {
      {{"--movie", std::string(33, 'm')}, "movie is 33 bytes; the field holds 32"},
      {{"-y", "19999"}, "year is 5 bytes; the field holds 4"},
      {{"--comment", std::string(47, 'c') + "\xc3\xa9"}, "comment is 49 bytes; the field holds 48"},
      {{"--genre", "Polka"}, "unknown genre 'Polka'"},
      {{"-g", "22"}, "genre 22 is outside the list (0-21)"},
      {{"--genre=2147483648"}, "genre 2147483648 is outside the list (0-21)"},
      {{"--genre", "-99999999999999999999"}, "genre -99999999999999999999 is outside the list (0-21)"},
      {{"--rating", "-1"}, "rating -1 is outside the list (0-5)"},
      {{"-rX"}, "unknown rating 'X'"},
      {{"--from-name", "{movie}", "--genre", "Polka"}, "unknown genre 'Polka'"},
  };
  const std::string original = movieData(300) + kForeign;
  const std::string a = file("a.avi", original), b = file("b.avi", original), missing = m_dir.path("none.avi");
  for (const auto& c : cases) {
    std::vector<std::string> args{"set"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    args.insert(args.end(), {a, missing, b});
    const ToolRun result = run(args);
    // Status 2 marks a wrong command line, where a file that is refused gives 1.
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err.find("velmora-tag: " + std::string(c.message)), 0u) << result.err;
    EXPECT_EQ(result.err.find(c.message, 1), result.err.find(c.message)) << "said twice: " << result.err;
    EXPECT_EQ(result.err.find("none.avi"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(a), original);
    EXPECT_EQ(readFile(b), original);
  }
}

TEST_F(TagToolTest, UsageErrorsExitWithTwo) {
  const std::string path = file("f.avi", "data");
  // Besides missing arguments, these are options given to a command that does not take them, such
  // as --json for remove and --lock-wait for rename, and waits that are not a number or are
  // negative.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"play", path}, {"show"}, {"set", path}, {"set", "--movie"}, {"show", "--movie", "x", path},
      {"remove", "--json", path}, {"genres", path}, {"set", "--lock-wait", "soon", "--movie", "x", path},
      {"remove", "--lock-wait=-1", path}, {"rename", "--lock-wait", "1", "{movie}", path},
  };
  for (const auto& args : cases) {
    const ToolRun result = run(args);
    // The first case has no arguments, so args[0] may not be read for it.
    EXPECT_EQ(result.status, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(result.err.find("velmora-tag --help"), std::string::npos);
  }
  EXPECT_EQ(readFile(path), "data");
}

TEST_F(TagToolTest, RemoveDropsExactlyTheTrailer) {
  const std::string data = movieData(2000);
  const std::string tagged = file("t.avi", data + kForeign), plain = file("p.avi", data);
  // A file without a tag is mentioned on stderr but is no failure: the status stays 0.
  const ToolRun result = run({"remove", tagged, plain});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(readFile(tagged), data);
  EXPECT_EQ(readFile(plain), data);
  EXPECT_NE(result.err.find(plain + ": has no tag"), std::string::npos);
}

TEST_F(TagToolTest, AFileShorterThanATagThatEndsWithTheMagicIsReportedAlikeByEveryCommand) {
  // 40 bytes of data and the 7 of the magic make 47, less than the 112 that the fields up to the
  // comment take on their own.
  const std::string original = movieData(40) + "KELMTAG";
  const std::string path = file("short.avi", original);
  const std::vector<std::vector<std::string>> cases = {
      {"show", path}, {"show", "--json", path}, {"set", "--movie", "X", path}, {"remove", path}};
  for (const auto& args : cases) {
    const ToolRun result = run(args);
    EXPECT_EQ(result.status, 1) << args[0];
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_EQ(result.err.find("velmora-tag: " + path + ": ends with the tag's magic but is shorter than a tag"), 0u)
        << result.err;
    // Here set may not append a tag and remove may not cut bytes off, since what the file ends
    // with is unclear.
    EXPECT_EQ(readFile(path), original);
  }
}

TEST_F(TagToolTest, KeepTimeKeepsTheModificationTime) {
  namespace fs = std::filesystem;
  const std::string kept = file("kept.avi", movieData(100)), touched = file("touched.avi", movieData(100));
  // Ten years back is far enough that a fresh write cannot land on the same time, however coarse
  // the file system's clock.
  const fs::file_time_type old = fs::last_write_time(kept) - std::chrono::hours(24 * 365 * 10);
  fs::last_write_time(kept, old);
  fs::last_write_time(touched, old);
  const fs::file_time_type stored = fs::last_write_time(kept);  // as precise as the file system keeps it
  ASSERT_EQ(run({"set", "--keep-time", "--movie", "M", kept}).status, 0);
  ASSERT_EQ(run({"set", "--movie", "M", touched}).status, 0);
  ASSERT_EQ(run({"remove", "--keep-time", kept}).status, 0);
  EXPECT_EQ(fs::last_write_time(kept), stored);
  // The file changed without the option is the control: it shows that a write does move the time
  // here, so the equality above means something.
  EXPECT_NE(fs::last_write_time(touched), stored);
  // Back at 100 bytes, the file shows that the tag was taken off again while the time stayed.
  EXPECT_EQ(fileSize(kept), 100);
}

TEST_F(TagToolTest, ListsAndVersion) {
  const ToolRun genres = run({"genres"});
  EXPECT_EQ(genres.status, 0);
  // Searching backwards from position 0 can match at the very start alone, which makes this a test
  // of the first lines.
  EXPECT_EQ(genres.out.rfind("0 Action\n1 Action/Adventure\n2 Adventure\n3 Adult\n", 0), 0u);
  EXPECT_NE(genres.out.find("\n21 Western\n"), std::string::npos);
  EXPECT_EQ(run({"ratings"}).out, "0 Unrated\n1 G\n2 PG\n3 PG-13\n4 R\n5 NC-17\n");
  EXPECT_EQ(run({"--version"}).out, "velmora-tag 1.0.0.1\n");
  const ToolRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: velmora-tag"), std::string::npos);
}

TEST_F(TagToolTest, LinkBackToAnOuterFolderIsNotWalkedTwice) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows that test runs do not have";
#else
  makeFolder(m_dir.path("lib"));
  makeFolder(m_dir.path("lib/sub"));
  file("lib/sub/m.avi", movieData(40));
  // The target is relative to the link's own folder, lib/sub, so it leads back to lib; following
  // it would go through lib/sub/up/sub/up without end.
  ASSERT_EQ(::symlink("..", m_dir.path("lib/sub/up").c_str()), 0);
  const ToolRun shown = run({"show", m_dir.path("lib")});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, m_dir.path("lib/sub/m.avi") + ": no tag\n");
  // The link is reported on stderr, and the status of 0 above shows that skipping it is not an
  // error.
  EXPECT_NE(shown.err.find("lib/sub/up: a link back"), std::string::npos) << shown.err;
#endif
}
