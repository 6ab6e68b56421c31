// Text that is not UTF-8, as older versions wrote it on non-Western systems, reads in the code
// page of the user's locale or the one --code-page names: in text output, in JSON's "text", in
// the names rename gives, and where import compares a cell with what show printed.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#ifdef _WIN32
#include "CodePage.h"
#endif

using namespace velmora::test;

namespace {

struct Case;

class CodePageTest : public ToolFixture {
protected:
  bool checkReading(const Case& c, const std::string& folder, bool rename);
};

// Фильм in code page 1251, and ソ表 in 932, whose 0x5C trail bytes are no backslashes.
const std::string kRussian = "\xd4\xe8\xeb\xfc\xec", kRussianUtf8 = "\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd0\xbc";
const std::string kJapanese = "\x83\x5c\x95\x5c", kJapaneseUtf8 = "\xe3\x82\xbd\xe8\xa1\xa8";
const std::string kCsvHeader = "path,tagged,movie,author,year,comment,genre,genre_name,rating,rating_name\r\n";
// The 1251 bytes read as Windows-1252: Ôèëüì.
const std::string kRussianAsWestern = "\xc3\x94\xc3\xa8\xc3\xab\xc3\xbc\xc3\xac";

struct Case {
  const char* locale;  // nullptr: Western
  unsigned localeCodePage;
  std::vector<std::string> options;
  std::string bytes, utf8;
  unsigned codePage;  // the one the text is read in
};

// Starts the companion in the case's user locale. On Linux the child gets LC_ALL, of which only
// the name counts. A Windows program keeps the locale of the session, which Wine takes from
// LC_ALL at its start (the cli.cp* tests set it): there a case runs only when that locale's code
// page is its own.
#ifdef _WIN32
bool runsHere(const Case& c) { return velmora::CodePage::user().number() == c.localeCodePage; }
std::function<void()> inLocale(const Case&) { return {}; }
#else
bool runsHere(const Case&) { return true; }
std::function<void()> inLocale(const Case& c) {
  const char* name = c.locale;
  return [name] {
    if (name) ::setenv("LC_ALL", name, 1);
  };
}
#endif

// The code page given, or the Western locale's.
const Case kGiven[] = {
    {nullptr, 1252, {"--code-page", "1251"}, kRussian, kRussianUtf8, 1251},
    {nullptr, 1252, {"--code-page=932"}, kJapanese, kJapaneseUtf8, 932},
    {nullptr, 1252, {}, kRussian, kRussianAsWestern, 1252},
};

// The user's locale's code page, unless one is given.
const Case kOfTheLocale[] = {
    {"ru_RU.UTF-8", 1251, {}, kRussian, kRussianUtf8, 1251},
    {"ja_JP.UTF-8", 932, {}, kJapanese, kJapaneseUtf8, 932},
    {"ru_RU.UTF-8", 1251, {"--code-page", "1252"}, kRussian, kRussianAsWestern, 1252},
};

std::vector<std::string> command(const char* name, const std::vector<std::string>& options,
                                 const std::vector<std::string>& operands) {
  std::vector<std::string> args{name};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), operands.begin(), operands.end());
  return args;
}

std::string describe(const Case& c) {
  std::string text = c.locale ? c.locale : "Western locale";
  for (const std::string& option : c.options) text += " " + option;
  return text;
}

}  // namespace

// Text output, JSON's "text" and "code_page", and when asked the name rename gives, for one case;
// false when the case cannot run here.
bool CodePageTest::checkReading(const Case& c, const std::string& folder, bool rename) {
  if (!runsHere(c)) return false;
  // A folder each: the new names are UTF-8, which the companion reaches on Windows too, while a
  // test's own narrow calls there may not.
  makeFolder(m_dir.path(folder));
  const std::string path = file(folder + "/a.avi", makeTrailer({c.bytes, "", "", "Caf\xc3\xa9", "000", 0}));
  const ToolRun text = run(command("show", c.options, {path}), inLocale(c));
  EXPECT_EQ(text.status, 0) << describe(c) << text.err;
  EXPECT_NE(text.out.find("  Movie:   " + c.utf8 + "\n"), std::string::npos) << describe(c) << text.out;
  EXPECT_NE(text.out.find("  Comment: Caf\xc3\xa9\n"), std::string::npos) << describe(c) << ": UTF-8 stays";

  const ToolRun json = run(command("show", c.options, {"--json", path}), inLocale(c));
  const std::string movie = "\"movie\":{\"bytes\":\"" + base64(c.bytes) + "\",\"text\":\"" + c.utf8 +
                            "\",\"code_page\":" + std::to_string(c.codePage) + "}";
  EXPECT_NE(json.out.find(movie), std::string::npos) << describe(c) << json.out;
  EXPECT_NE(json.out.find("\"comment\":\"Caf\xc3\xa9\""), std::string::npos) << describe(c) << json.out;

  if (!rename) return true;
  const ToolRun renamed = run(command("rename", c.options, {"{movie}", path}), inLocale(c));
  EXPECT_EQ(renamed.err, "") << describe(c);
  EXPECT_EQ(run({"show", m_dir.path(folder + "/" + c.utf8 + ".avi")}).status, 0) << describe(c);
  return true;
}

TEST_F(CodePageTest, LegacyTextReadsInTheCodePageGiven) {
  int index = 0;
  for (const Case& c : kGiven) EXPECT_TRUE(checkReading(c, "given" + std::to_string(index++), true)) << describe(c);
}

// Rename reads the tag as show does; it is left out here as Wine writes names in the charset of the
// Unix locale, and a Russian or Japanese one that was never generated has none past ASCII.
TEST_F(CodePageTest, LegacyTextReadsInTheCodePageOfTheUsersLocale) {
  int index = 0, ran = 0;
  for (const Case& c : kOfTheLocale) ran += checkReading(c, "locale" + std::to_string(index++), false);
  if (ran == 0) GTEST_SKIP() << "needs a Russian or Japanese user locale: run with LC_ALL=ru_RU.UTF-8 under Wine";
}

// What show --json prints, "code_page" included, imports back without a change.
TEST_F(CodePageTest, JsonWithTheCodePageImportsBackUnchanged) {
  const std::string path = file("a.avi", movieData(40) + makeTrailer({kRussian, "", "", "", "000", 0}));
  const std::string before = readFile(path);
  const ToolRun shown = run({"show", "--json", "--code-page", "1251", path});
  ASSERT_NE(shown.out.find("\"code_page\":1251"), std::string::npos) << shown.out;
  const ToolRun imported = run({"import", file("t.jsonl", shown.out)});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(readFile(path), before);
}

// A CSV cell still holding what show printed keeps the field's bytes only when it is read in the
// same code page; read in another, the cell is new text and goes in as UTF-8.
TEST_F(CodePageTest, CsvImportKeepsTheBytesOfCellsLeftAsShownInTheSameCodePage) {
  const std::string tag = makeTrailer({kRussian, "Old", "", "", "000", 0});
  const struct {
    std::vector<std::string> options;
    std::string movie;
  } cases[] = {
      {{"--code-page", "1251"}, kRussian},
      {{}, kRussianUtf8},  // the Western locale reads the cell's bytes otherwise
  };
  for (const auto& c : cases) {
    const std::string path = file("a.avi", movieData(40) + tag);
    const std::string records = kCsvHeader + path + ",true," + kRussianUtf8 + ",New,,,0,,0,\r\n";
    const ToolRun result = run(command("import", c.options, {file("t.csv", records)}));
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string trailer = readFile(path).substr(40);
    EXPECT_EQ(trailer.substr(0, 32), c.movie + std::string(32 - c.movie.size(), '\0')) << c.options.size();
    EXPECT_EQ(trailer.substr(32, 3), "New");
  }
}

TEST_F(CodePageTest, OnlyTheLegacyCodePagesAreTakenAndOnlyWhereTextIsRead) {
  const std::string path = file("f.avi", "data");
  const std::vector<std::vector<std::string>> cases = {
      {"show", "--code-page", "437", path},     {"show", "--code-page", "65001", path},
      {"show", "--code-page=1251x", path},      {"show", "--code-page", "-1251", path},
      {"show", "--code-page", "", path},        {"remove", "--code-page", "1251", path},
      {"set", "--code-page", "1251", "--movie", "x", path}, {"show", path, "--code-page"},
  };
  for (const auto& args : cases) {
    const ToolRun result = run(args);
    EXPECT_EQ(result.status, 2) << args[1] << " " << args[2];
    EXPECT_NE(result.err.find("velmora-tag --help"), std::string::npos) << result.err;
  }
  const ToolRun refused = run({"show", "--code-page", "437", path});
  EXPECT_NE(refused.err.find("874, 932, 936, 949, 950 or 1250 to 1258"), std::string::npos) << refused.err;
  EXPECT_EQ(readFile(path), "data");
}

// A dry run names the old text as show reads it, in the same code page.
TEST_F(CodePageTest, ADryRunPrintsLegacyTextAsShowReadsIt) {
  const std::string path = file("f.avi", "data" + makeTrailer({kRussian, "", "", "", "000", 0}));
  const ToolRun shown = run({"show", "--code-page", "1251", path});
  EXPECT_NE(shown.out.find("Movie:   " + kRussianUtf8 + "\n"), std::string::npos) << shown.out;
  const ToolRun imported =
      run({"import", "-n", "--code-page", "1251", file("r.jsonl", "{\"path\":\"" + inJson(path) + "\",\"movie\":\"Film\"}\n")});
  EXPECT_EQ(imported.out, path + ": would set movie \"" + kRussianUtf8 + "\" -> \"Film\"\n");
#ifndef _WIN32
  const ToolRun set = run({"set", "-n", "-m", "Film", path}, [] { ::setenv("LC_ALL", "ru_RU.UTF-8", 1); });
  EXPECT_EQ(set.out, path + ": would set movie \"" + kRussianUtf8 + "\" -> \"Film\"\n");
#endif
}
