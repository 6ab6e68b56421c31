// The batch workflows of the real velmora-tag: export and import, names to tags and tags to names,
// dry runs, the pool of readers and trees deeper than a path can name.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

using BatchTest = ToolFixture;

// Bytes a foreign tool may leave: controls, text behind a terminator, a genre out of the list.
const std::string kForeign = makeTrailer({std::string("Old\0kept", 8), "tab\there", "19", "x,\"y\"\r\nz", "0x9", -1});
// These are the ten columns that show --csv writes. The row expected for an untagged file below is
// the path, false and eight empty cells, so adding or moving a column here means changing the
// literal rows in the tests as well.
const std::string kCsvHeader = "path,tagged,movie,author,year,comment,genre,genre_name,rating,rating_name\r\n";
// The single byte 0xE9 is not well-formed UTF-8, and 0x7F is a rating outside the list of 0 to 5.
// JSON can carry such a title as bytes, while CSV cannot, so this trailer tells the two export
// formats apart.
const std::string kNotUtf8 = makeTrailer({"caf\xe9", "", "", "", "030", 0x7F});

// Takes a snapshot of the files' bytes keyed by path, so that one map comparison shows whether a
// command changed any of them. A path given twice is one entry.
std::map<std::string, std::string> contents(const std::vector<std::string>& paths) {
  std::map<std::string, std::string> bytes;
  for (const std::string& path : paths) bytes[path] = readFile(path);
  return bytes;
}

}  // namespace

// An import of unedited output has to be a silent no-op. The hard case is kForeign: CSV shows its
// title as Old and its genre "0x9" as 0, yet the bytes behind the terminator and the odd genre
// must survive. A cell that still equals what was shown therefore must not be rewritten in its
// normal form.
TEST_F(BatchTest, ShowThenImportChangesNoByteThroughJsonAndCsv) {
  makeFolder(m_dir.path("lib"));
  const std::vector<std::string> utf8 = {file("lib/a.avi", movieData(300) + kForeign), file("lib/b.avi", movieData(99)),
                                         file("lib/c, d.avi", makeTrailer({"C", "", "", "", "021", 5}))};
  std::vector<std::string> all = utf8;
  all.push_back(file("lib/e.avi", movieData(10) + kNotUtf8));
  const auto before = contents(all);
  const ToolRun json = run({"show", "--json", m_dir.path("lib")});
  ASSERT_EQ(json.status, 0) << json.err;
  const ToolRun imported = run({"import", file("t.jsonl", json.out)});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out + imported.err, "");
  EXPECT_EQ(contents(all), before);

  const ToolRun csv = run({"show", "--csv", m_dir.path("lib")});
  EXPECT_EQ(csv.status, 1);  // e.avi cannot be kept in CSV, and says so
  EXPECT_EQ(csv.err, "velmora-tag: " + all[3] + ": not UTF-8 throughout, so CSV cannot keep its bytes; use --json for it\n");
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n') + 1), kCsvHeader);
  // An untagged file still gets a row, with false and empty cells. Importing that row must not add
  // a tag to it, which the comparison at the end of the test checks.
  EXPECT_NE(csv.out.find("\n" + utf8[1] + ",false,,,,,,,,\r\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",true,Old,tab\there,19,\"x,\"\"y\"\"\r\nz\",0,Action,-1,\r\n"), std::string::npos) << csv.out;
  // The file that CSV cannot keep still has a row, and its name puts it last in the folder.
  // Cutting at its path leaves the header and the complete rows of the other three files.
  const std::string rows = csv.out.substr(0, csv.out.rfind(all[3]));  // only the files CSV can hold
  const ToolRun fromCsv = run({"import", file("t.csv", rows)});
  EXPECT_EQ(fromCsv.status, 0) << fromCsv.err;
  EXPECT_EQ(fromCsv.out + fromCsv.err, "");
  for (const std::string& path : utf8) EXPECT_EQ(readFile(path), before.at(path)) << path;
}

TEST_F(BatchTest, ImportSetsOnlyTheFieldsARecordHoldsAndNamesBadRecordsByLine) {
  const std::string data = movieData(200);
  const std::string a = file("a.avi", data + kForeign), b = file("b.avi", data);
  const std::string readOnly = file("r.avi", data + kForeign);
  makeReadOnly(readOnly);
  const std::string records = "{\"path\":\"" + inJson(a) + "\",\"movie\":\"New\",\"genre\":\"comedy\",\"tagged\":false}\n"
                              "\n"
                              "{\"path\":\"" + inJson(b) + "\",\"rating\":3,\"year\":{\"bytes\":\"//4=\",\"text\":\"x\"}}\n"
                              "{\"path\":\"" + inJson(a) + "\",\"comment\":\n"
                              "{\"path\":\"" + inJson(a) + "\",\"moive\":\"typo\"}\n"
                              "{\"path\":\"" + inJson(m_dir.path("gone.avi")) + "\",\"movie\":\"x\"}\n"
                              "{\"path\":\"" + inJson(readOnly) + "\",\"movie\":\"x\"}\n"
                              "{\"path\":\"" + inJson(a) + "\",\"rating\":9}\n"
                              "{\"path\":\"" + inJson(a) + "\",\"movie_name\":\"x\"}\n";  // only a listed field has a name
  const std::string source = file("t.jsonl", records);
  const ToolRun result = run({"import", source});
  EXPECT_EQ(result.status, 1);
  std::string expected = kForeign;
  // The title field is 32 bytes wide, so three letters are followed by 29 zeros. Without the
  // padding the "kept" behind the old terminator would stay in the file. The genre name is matched
  // whatever its case, and comedy is stored as the three digits 007 at offset 112.
  expected.replace(0, 32, "New" + std::string(29, '\0'));  // nothing of the old title stays
  expected.replace(112, 3, "007");
  EXPECT_EQ(readFile(a), data + expected);  // every field not given keeps its bytes
  EXPECT_EQ(readFile(b), data + makeTrailer({"", "", "\xff\xfe", "", "000", 3}));
  EXPECT_EQ(readFile(readOnly), data + kForeign);
  const std::string at = "velmora-tag: " + source + ":";
  for (const std::string& line : {at + "4: malformed record: invalid JSON: unexpected end of input",
                                  at + "5: malformed record: unknown field 'moive'; nothing written for it\n",
                                  at + "6: " + m_dir.path("gone.avi") + ": No such file or directory\n",
                                  at + "7: " + readOnly + ": File is read only\n",
                                  at + "8: " + a + ": rating 9 is outside the list (0-5); not changed\n",
                                  at + "9: malformed record: unknown field 'movie_name'; nothing written for it\n"})
    EXPECT_NE(result.err.find(line), std::string::npos) << line << result.err;
}

// The title and comment are Windows-1252 bytes, which CSV shows in another form. Only the author
// cell is edited, so the import has to recognise the other cells as unchanged and keep their
// single-byte accents, rather than store them again in UTF-8.
TEST_F(BatchTest, CsvImportKeepsTheBytesOfWindows1252CellsLeftAsShown) {
  const std::string tag = makeTrailer({"Am\xe9lie", "Jeunet", "2001", "caf\xe9 cr\xe8me", "003", 1});
  const std::string path = file("amelie.avi", movieData(64) + tag);
  std::string csv = run({"show", "--csv", path}).out;
  const std::size_t author = csv.find(",Jeunet,");
  ASSERT_NE(author, std::string::npos) << csv;
  // The eight characters replaced include both commas, so just the whole author cell can match and
  // the row keeps its number of columns.
  csv.replace(author, 8, ",Caro,");
  const ToolRun result = run({"import", file("t.csv", csv)});
  EXPECT_EQ(result.status, 0) << result.err;
  std::string expected = tag;
  // Caro is two letters shorter than Jeunet, so two zeros must cover the rest of the old name. The
  // author field begins at offset 32, right behind the title.
  expected.replace(32, 6, std::string("Caro\0\0", 6));
  EXPECT_EQ(readFile(path), movieData(64) + expected);
}

// The header puts comment before path, so cells are assigned by column name and not by position.
// The empty genre cell in the good row leaves the stored "0x9" as it was, while PG in the same row
// is written.
TEST_F(BatchTest, CsvImportTakesQuotedCellsAcrossLinesAndLeavesEmptyListCellsAlone) {
  const std::string data = movieData(50);
  const std::string a = file("a.avi", data + kForeign);
  const std::string source =
      file("t.csv", "comment,path,genre,rating\r\n\"two\r\nlines, \"\"quoted\"\"\"," + a + ",,PG\r\nbad\"cell," + a + ",,\r\n");
  const ToolRun result = run({"import", source});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "velmora-tag: " + source + ":4: malformed record: a quote inside a cell that is not quoted, "
                        "or text after a closing quote; nothing written for it\n");
  std::string expected = kForeign;
  // The comment field is 48 bytes from offset 64. The text is 20 bytes once its doubled quotes are
  // single ones and its line break is kept, and 28 zeros fill the rest. Offset 115 is the rating,
  // where PG is 2.
  expected.replace(64, 48, std::string("two\r\nlines, \"quoted\"") + std::string(28, '\0'));
  expected[115] = 2;
  EXPECT_EQ(readFile(a), data + expected);
}

// A name is matched without its extension, and a name that has none is matched whole. Fields that
// neither the pattern nor an option gives get the defaults of a new tag, such as genre 000. The
// placeholder {_} matches text that is then dropped, here the final x.
TEST_F(BatchTest, FromNameFillsFieldsAndOptionsWin) {
  const struct {
    const char* name;
    const char* pattern;
    TrailerFields tag;
  } cases[] = {
      {"Brazil (1985).avi", "{movie} ({year})", {"Brazil", "", "1985", "", "000", 0}},
      {"Back (to) the Future (1985).mkv", "{movie} ({year})", {"Back (to) the Future", "", "1985", "", "000", 0}},
      {"Gilliam - Brazil - Drama - x.avi", "{author} - {movie} - {genre} - {_}", {"Brazil", "Gilliam", "", "", "010", 0}},
      {"no extension", "{movie}", {"no extension", "", "", "", "000", 0}},
  };
  // "Back (to) the Future (1985)" could also be split at its first parenthesis, giving the title
  // Back. The expected tag requires the split at the last one, so that parentheses inside a title
  // stay in it.
  for (const auto& c : cases) {
    const std::string path = file(c.name, movieData(16));
    const ToolRun result = run({"set", "--from-name", c.pattern, "--rating", "PG", path});
    EXPECT_EQ(result.status, 0) << c.name << result.err;
    TrailerFields tag = c.tag;
    // The rating comes from the option in each case, so the table leaves it at 0 and the expected
    // value is set once here.
    tag.rating = 2;
    EXPECT_EQ(readFile(path), movieData(16) + makeTrailer(tag)) << c.name;
  }
  // These are two refusals that must leave the file alone: a name without the parenthesis the
  // pattern needs, and a title of 33 bytes for a field of 32, which is refused and not cut to fit.
  // They give status 1, while a faulty pattern gives 2.
  const std::string odd = file("odd.avi", "data"), wide = file(std::string(33, 'w') + " (1).avi", "data");
  const ToolRun refused = run({"set", "--from-name", "{movie} ({year})", odd, wide});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "velmora-tag: " + odd + ": the name does not match the pattern; left alone\n"
                         "velmora-tag: " + wide + ": movie is 33 bytes; the field holds 32; not changed\n");
  EXPECT_EQ(readFile(odd), "data");
  EXPECT_EQ(readFile(wide), "data");
  const std::string heat = file("Heat (1995).avi", movieData(16));
  // The name gives both Heat and 1995, and the explicit option replaces only the title. The year
  // from the name is still stored.
  EXPECT_EQ(run({"set", "--from-name", "{movie} ({year})", "--movie", "Kept", heat}).status, 0);
  EXPECT_EQ(readFile(heat), movieData(16) + makeTrailer({"Kept", "", "1995", "", "000", 0}));
  // A placeholder with an unknown name and one used twice are mistakes in the command, so the
  // status is 2 and not the 1 of a file that was refused.
  EXPECT_EQ(run({"set", "--from-name", "{movie} ({yaer})", odd}).status, 2);
  EXPECT_EQ(run({"set", "--from-name", "{movie} {movie}", odd}).status, 2);
}

// An empty part of a name says nothing about the field, so it must not erase what is stored:
// "Brazil ()" sets the title and keeps 1985. The dry run lists such fields as left alone, even
// when no other change remains.
TEST_F(BatchTest, FromNameLeavesAFieldThatTheNameHoldsEmptyAsItIs) {
  const std::string stored = makeTrailer({"Old", "Gilliam", "1985", "", "010", 3});
  const struct {
    const char* name;
    const char* pattern;
    std::string dryRun;  // after the path
    TrailerFields tag;
  } cases[] = {
      {"Brazil ().avi", "{movie} ({year})", ": would set movie \"Old\" -> \"Brazil\"; left alone: year (empty in the name)\n",
       {"Brazil", "Gilliam", "1985", "", "010", 3}},
      {"Old () [].avi", "{movie} ({year}) [{genre}]", ": would change nothing; left alone: year, genre (empty in the name)\n",
       {"Old", "Gilliam", "1985", "", "010", 3}},
  };
  for (const auto& c : cases) {
    const std::string path = file(c.name, "data" + stored);
    const ToolRun dry = run({"set", "--dry-run", "--from-name", c.pattern, path});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, path + c.dryRun);
    const ToolRun result = run({"set", "--from-name", c.pattern, path});
    EXPECT_EQ(result.status, 0) << c.name << result.err;
    EXPECT_EQ(readFile(path), "data" + makeTrailer(c.tag)) << c.name;
  }
  // With --year the field has a value after all, so the empty parentheses no longer matter: the
  // year is set and the message has no "left alone" part.
  const std::string given = file("Heat ().avi", "data" + stored);
  const ToolRun dry = run({"set", "--dry-run", "--from-name", "{movie} ({year})", "--year", "1995", given});
  EXPECT_EQ(dry.out, given + ": would set movie \"Old\" -> \"Heat\", year \"1985\" -> \"1995\"\n");
}

// A rename keeps the folder and the extension and replaces the stem. The slash in AC/DC becomes an
// underscore, because left in place it would make the name point into a folder called AC.
TEST_F(BatchTest, RenameNamesFilesFromTheirTagsAndNeverReplacesOne) {
  makeFolder(m_dir.path("lib"));
  const std::string a = file("lib/a.avi", movieData(10) + makeTrailer({"AC/DC Live", "", "1991", "", "", 0}));
  const std::string twin1 = file("lib/t1.mkv", makeTrailer({"Twin", "", "", "", "", 0}));
  const std::string twin2 = file("lib/t2.mkv", makeTrailer({"Twin", "", "", "", "", 0}));
  const std::string taken = file("lib/t3.avi", makeTrailer({"Taken", "", "", "", "", 0}));
  file("lib/Taken.avi", "someone else's");
  const std::string noYear = file("lib/n.avi", makeTrailer({"Name", "", "", "", "", 0}));
  const std::string plain = file("lib/p.avi", "untagged");
  const ToolRun dry = run({"rename", "--dry-run", "{movie} ({year})", a});
  EXPECT_EQ(dry.out, a + ": would be renamed to " + m_dir.path("lib/AC_DC Live (1991).avi") + "\n");
  EXPECT_TRUE(exists(a));
  // When two files of one command want the same name, neither gets it, so the result does not
  // depend on which was given first. A name already taken on disk is refused too, and the bytes of
  // Taken.avi show that it was not replaced.
  const ToolRun result = run({"rename", "{movie}", a, twin1, twin2, taken, plain});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(exists(m_dir.path("lib/AC_DC Live.avi")));
  EXPECT_FALSE(exists(a));
  EXPECT_TRUE(exists(twin1) && exists(twin2) && exists(taken) && exists(plain));
  EXPECT_EQ(readFile(m_dir.path("lib/Taken.avi")), "someone else's");
  const std::string twin = m_dir.path("lib/Twin.mkv");
  // The untagged file was given last but is reported first: complaints about making a name from a
  // tag come before the outcomes of the renames. Inside each group the files keep the order of the
  // command line.
  EXPECT_EQ(result.err, "velmora-tag: " + plain + ": has no tag; not renamed\n"
                        "velmora-tag: " + twin1 + ": another file would also be named " + twin + "; not renamed\n"
                        "velmora-tag: " + twin2 + ": another file would also be named " + twin + "; not renamed\n"
                        "velmora-tag: " + taken + ": " + m_dir.path("lib/Taken.avi") + " exists; not renamed\n");
  // An empty field that the pattern needs is an error. Otherwise this file would be renamed to
  // "Name ().avi".
  const ToolRun empty = run({"rename", "{movie} ({year})", noYear});
  EXPECT_EQ(empty.err, "velmora-tag: " + noYear + ": the year field is empty; not renamed\n");
}

// A dry run of set words a change to a tag and the adding of one differently: for b.avi it also
// lists the genre that a new tag gets by default. The rating -1 has no name and is printed as its
// number. The snapshot taken first covers all three commands.
TEST_F(BatchTest, DryRunPrintsEachChangeAndWritesNothing) {
  const std::string data = movieData(80);
  const std::string a = file("a.avi", data + kForeign), b = file("b.avi", data);
  const auto before = contents({a, b});
  const ToolRun set = run({"set", "--dry-run", "--movie", "M", "--rating", "R", a, b});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, a + ": would set movie \"Old\" -> \"M\", rating -1 -> R\n" + b +
                         ": would add a tag: movie \"\" -> \"M\", genre \"\" -> Action, rating Unrated -> R\n");
  const ToolRun remove = run({"remove", "--dry-run", a, b});
  EXPECT_EQ(remove.out, a + ": would remove the tag\n");
  EXPECT_EQ(remove.err, "velmora-tag: " + b + ": has no tag; left as it is\n");
  const ToolRun import = run({"import", "--dry-run", file("t.jsonl", "{\"path\":\"" + inJson(a) + "\",\"year\":\"2001\"}\n")});
  EXPECT_EQ(import.out, a + ": would set year \"19\" -> \"2001\"\n");
  EXPECT_EQ(contents({a, b}), before);
}

// Output is compared between one thread, two, eight and the default, with the one-thread run as
// the reference. The tree mixes tagged and untagged files of different sizes and is followed by a
// path that does not exist, so errors and records are both put in order.
TEST_F(BatchTest, EveryNumberOfThreadsPrintsTheSameInTheSameOrder) {
  makeFolder(m_dir.path("tree"));
  for (int folder = 0; folder < 6; ++folder) {
    makeFolder(m_dir.path("tree/lib" + std::to_string(folder)));
    for (std::size_t i = 0; i < 150; ++i) {
      // 37 and 150 have no common factor, so i * 37 % 150 gives each number from 0 to 149 once, in
      // a shuffled order: 0, 37, 74, 111, 148, 35. The files are thus created in another order
      // than that of their names.
      const std::string name = "tree/lib" + std::to_string(folder) + "/m" + std::to_string(i * 37 % 150) + ".avi";
      file(name, i % 3 ? makeTrailer({"Movie " + std::to_string(i), "", "", "", "007", static_cast<int>(i % 6)}) : movieData(12 + i));
    }
  }
  file("tree/lib2/empty.avi", "");
  const std::string one = file("one.avi", makeTrailer({"One", "", "", "", "", 1}));
  std::vector<ToolRun> runs;
  for (const char* jobs : {"1", "2", "8", ""}) {
    for (const char* format : {"--json", "--csv"}) {
      std::vector<std::string> args{"show", format, one, m_dir.path("tree"), m_dir.path("missing.avi"), one};
      // An empty string in the list of jobs stands for leaving the option out, so the tool picks
      // the number of threads itself. The option goes right behind the command name.
      if (*jobs) args.insert(args.begin() + 1, {"--jobs", jobs});
      runs.push_back(run(args));
    }
  }
  // The runs alternate between JSON and CSV, so i % 2 picks the one-thread run of the same format:
  // run 5, CSV on eight threads, is compared with run 1. The status is 1 in all of them because of
  // the path that does not exist.
  for (std::size_t i = 2; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].out, runs[i % 2].out) << i;
    EXPECT_EQ(runs[i].err, runs[i % 2].err) << i;
    EXPECT_EQ(runs[i].status, 1);
  }
  // "one" twice and every file but the empty one, which is no movie and so no part of a walk.
  EXPECT_EQ(std::count(runs[0].out.begin(), runs[0].out.end(), '\n'), 1 + 6 * 150 + 1);
  // The accepted numbers of threads run from 1 to 1024. Both ends are tested from outside with 0
  // and 1025, which are refused as wrong usage.
  for (const auto& [jobs, status] : {std::pair{"0", 2}, {"1024", 0}, {"1025", 2}})
    EXPECT_EQ(run({"show", "--jobs", jobs, one}).status, status) << jobs;
}

// A folder named after a thousand files is walked in its place on the command line.
TEST_F(BatchTest, AFolderNamedAsThreadsStartKeepsItsPlace) {
  // The expected 1001 lines are 999 from the first folder, one from the second and the single file
  // named last. The default number of threads must print them exactly as one thread does.
  makeFolder(m_dir.path("first"));
  const std::string movie = makeTrailer({"M", "", "", "", "", 0});
  for (int i = 0; i < 999; ++i) file("first/m" + std::to_string(i) + ".avi", movie);
  makeFolder(m_dir.path("second"));
  file("second/a.avi", movie);
  const std::string last = file("last.avi", movie);
  const std::vector<std::string> paths{m_dir.path("first"), m_dir.path("second"), last};
  std::vector<std::string> alone{"show", "--json", "--jobs", "1"}, byDefault{"show", "--json"};
  alone.insert(alone.end(), paths.begin(), paths.end());
  byDefault.insert(byDefault.end(), paths.begin(), paths.end());
  const ToolRun expected = run(alone), shown = run(byDefault);
  EXPECT_EQ(expected.status, 0) << expected.err;
  EXPECT_EQ(shown.out, expected.out);
  EXPECT_EQ(std::count(expected.out.begin(), expected.out.end(), '\n'), 1001);
}

// Named paths go to the threads unexamined; the folders among them, found only there, are walked
// in their places, while the files named after each wait, read already, and keep theirs.
TEST_F(BatchTest, NamedFoldersAmongNamedFilesKeepTheirPlacesAtAnyNumberOfThreads) {
  // The paths get fixed positions that the checks below rely on: 0 to 149 are the a files, 150 is
  // walked, 151 to 220 the b files, 221 the path that does not exist, 222 next, 223 empty, 224 to
  // 226 the c files and 227 last.
  const std::string movie = makeTrailer({"M", "", "", "", "", 0});
  std::vector<std::string> paths;
  const auto named = [&](const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) paths.push_back(file(prefix + std::to_string(i) + ".avi", movie));
  };
  // Adds the folder itself to the command line, not its files. Half of the files are untagged, the
  // smallest being 12 bytes, so both kinds of record come out of a walk.
  const auto folder = [&](const std::string& name, int files) {
    makeFolder(m_dir.path(name));
    for (int i = 0; i < files; ++i) file(name + "/m" + std::to_string(i) + ".avi", i % 2 ? movie : movieData(12 + static_cast<std::size_t>(i)));
    paths.push_back(m_dir.path(name));
  };
  named("a", 150);
  folder("walked", 100);
  named("b", 70);
  paths.push_back(m_dir.path("missing.avi"));
  folder("next", 3);
  folder("empty", 0);
  named("c", 3);
  folder("last", 65);
  std::vector<ToolRun> runs;
  for (const char* jobs : {"1", "2", "8", ""}) {
    std::vector<std::string> args{"show", "--json"};
    if (*jobs) args.insert(args.end(), {"--jobs", jobs});
    args.insert(args.end(), paths.begin(), paths.end());
    runs.push_back(run(args));
  }
  const std::string& expected = runs[0].out;
  // The six terms are the groups that print something. The empty folder and the path that does not
  // exist add no line to the output, and the latter is why the status is 1.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 150 + 100 + 70 + 3 + 3 + 65);
  // The search includes the quotation marks, so a path is found only as a whole JSON string and
  // not as the start or end of a longer one.
  const auto at = [&](const std::string& path) { return expected.find("\"" + inJson(path) + "\""); };
  // Each comparison checks one border between a group of named files and a folder. m0.avi sorts
  // first and m99.avi last among the files of walked, so these two are enough to show that the
  // whole folder lies between paths 149 and 151.
  EXPECT_LT(at(paths[149]), at(m_dir.path("walked") + kSep + "m0.avi"));
  EXPECT_LT(at(m_dir.path("walked") + kSep + "m99.avi"), at(paths[151]));
  EXPECT_LT(at(m_dir.path("next") + kSep + "m2.avi"), at(paths[224]));
  EXPECT_LT(at(paths[226]), at(m_dir.path("last") + kSep + "m0.avi"));
  for (std::size_t i = 1; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].out, expected) << i;
    EXPECT_EQ(runs[i].err, runs[0].err) << i;
    EXPECT_EQ(runs[i].status, 1) << i;
  }
}

// Writers change files on threads: every message still comes in the order the files were given,
// each file gets its change, and of two changes to one file, under any spelling, the later wins.
TEST_F(BatchTest, WritersOnThreadsReportInOrderAndTheLaterChangeToAFileWins) {
  // The remainders 3 by 7 and 5 by 11 scatter two kinds of failing file among the good ones. The
  // short file is nine bytes: it ends in the last seven bytes of a trailer but has no room for the
  // 128 of a whole one.
  constexpr int kFiles = 300;
  const std::string tagged = makeTrailer({"Old", "", "", "", "", 0});
  const auto lay = [&](const std::string& lib) {
    makeFolder(m_dir.path(lib));
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = lib + "/m" + std::to_string(i) + ".avi";
      if (i % 7 == 3) paths.push_back(m_dir.path(name));  // missing
      else if (i % 11 == 5) paths.push_back(file(name, "ab" + tagged.substr(tagged.size() - 7)));  // too short
      else paths.push_back(file(name, i % 2 ? tagged : movieData(12 + static_cast<std::size_t>(i))));
    }
    return paths;
  };
  // Reads the first three letters of the title in the 128-byte trailer at the end of the file. The
  // file must hold at least 128 bytes, so the callers leave out the indexes whose file does not
  // exist or is too short.
  const auto movieOf = [](const std::string& path) { return readFile(path).substr(readFile(path).size() - 128, 3); };
  std::vector<ToolRun> sets, imports;
  // Each number of threads gets a folder of its own, since a second run over the same files would
  // find them changed already. The records file is written anew under the same name, so its name
  // is alike in the messages of all three runs.
  for (const char* jobs : {"1", "8", ""}) {
    const std::string lib = std::string("lib") + jobs;
    const std::vector<std::string> paths = lay(lib);
    std::vector<std::string> args{"set", "--movie", "New"};
    if (*jobs) args.insert(args.end(), {"--jobs", jobs});
    args.insert(args.end(), paths.begin(), paths.end());
    sets.push_back(run(args));
    for (int i = 0; i < kFiles; ++i) {
      if (i % 7 == 3 || i % 11 == 5) continue;
      EXPECT_EQ(movieOf(paths[static_cast<std::size_t>(i)]), "New") << jobs << i;
    }
    std::string records;
    for (int i = 0; i < kFiles; ++i) {
      records += "{\"path\":\"" + inJson(paths[static_cast<std::size_t>(i)]) + "\",\"movie\":\"Rec\"}\n";
      if (i == 100) records += "{\"path\":\"" + inJson(m_dir.path(lib + "/./m1.avi")) + "\",\"movie\":\"One\"}\n{oops\n";
      if (i == 200) records += "{\"path\":\"" + inJson(m_dir.path(lib + "//m1.avi")) + "\",\"movie\":\"Two\"}\n";
    }
    std::vector<std::string> importArgs{"import", file("records.jsonl", records)};
    if (*jobs) importArgs.insert(importArgs.begin() + 1, {"--jobs", jobs});
    imports.push_back(run(importArgs));
    // Threads that treated the three spellings as different files could write them in any order.
    // File 2 has a single record and shows that other files still get theirs.
    EXPECT_EQ(movieOf(paths[1]), "Two") << jobs;
    EXPECT_EQ(movieOf(paths[2]), "Rec") << jobs;
  }
  // The remainder 3 by 7 occurs 43 times below 300. The remainder 5 by 11 occurs 27 times, but 38,
  // 115, 192 and 269 meet both conditions and are already counted as files that do not exist,
  // which leaves 23.
  EXPECT_EQ(std::count(sets[0].err.begin(), sets[0].err.end(), '\n'), 43 + 23) << sets[0].err;
  EXPECT_NE(imports[0].err.find("records.jsonl:103: malformed record"), std::string::npos) << imports[0].err;
  // The folders differ by name only: lib1, lib8, lib.
  const auto inLib1 = [](std::string text, const std::string& lib) {
    // Rewrites the folder's name so that messages from different folders can be compared as text.
    // The step of 5 is the length of lib1 and its separator, so the search goes on behind the text
    // just put in.
    for (std::size_t at = 0; (at = text.find(lib + kSep, at)) != std::string::npos; at += 5) text.replace(at, lib.size(), "lib1");
    return text;
  };
  for (std::size_t i = 1; i < sets.size(); ++i) {
    const std::string lib = i == 1 ? "lib8" : "lib";
    EXPECT_EQ(inLib1(sets[i].err, lib), sets[0].err) << i;
    EXPECT_EQ(sets[i].status, 1) << i;
    EXPECT_EQ(inLib1(imports[i].err, lib), imports[0].err) << i;
    EXPECT_EQ(imports[i].status, 1) << i;
  }
}

// Renames on threads take one thread's decisions: a name a rename given earlier frees is free, one
// a later rename would free is not yet, and the messages come in the order of the files.
TEST_F(BatchTest, RenamesOnThreadsTakeTheDecisionsOfOneThread) {
  // The six special files form two chains. x wants y.avi while y is still there, so x is refused
  // although y moves on to z.avi later. q becomes r.avi before p is handled, so p can take q.avi.
  // One thread decides so by working in order, and several threads have to agree.
  const auto tagged = [](const std::string& movie) { return makeTrailer({movie, "", "", "", "", 0}); };
  for (const char* jobs : {"1", "8", ""}) {
    const std::string lib = std::string("lib") + jobs + kSep;
    makeFolder(m_dir.path(lib));
    std::vector<std::string> args{"rename", "{movie}"};
    if (*jobs) args.insert(args.begin() + 1, {"--jobs", jobs});
    for (int i = 0; i < 150; ++i) args.push_back(file(lib + "f" + std::to_string(i) + ".avi", tagged("F" + std::to_string(i))));
    const std::string x = file(lib + "x.avi", tagged("y")), y = file(lib + "y.avi", tagged("z"));
    const std::string q = file(lib + "q.avi", tagged("r")), p = file(lib + "p.avi", tagged("q"));
    const std::string plain = file(lib + "plain.avi", "untagged");
    // The extra arguments go behind the first 58 of the numbered files, in the middle of the
    // batch. The offset grows by 2 when the jobs option is present, because it takes two places in
    // front.
    args.insert(args.begin() + 60 + (*jobs ? 2 : 0), {x, y, plain, q, p, x});
    const ToolRun result = run(args);
    EXPECT_EQ(result.status, 1) << jobs;
    // The lines about the untagged file and the repeated x come before the refused rename of x,
    // though x was named ahead of them: both are found while the names are prepared, before the
    // renames are carried out.
    EXPECT_EQ(result.err, "velmora-tag: " + plain + ": has no tag; not renamed\n"
                          "velmora-tag: " + x + ": named before; renamed once\n"
                          "velmora-tag: " + x + ": " + y + " exists; not renamed\n") << jobs;
    EXPECT_EQ(readFile(x), tagged("y")) << jobs;  // y.avi moved away only after x was refused it
    EXPECT_FALSE(exists(y)) << jobs;
    EXPECT_EQ(readFile(m_dir.path(lib + "z.avi")), tagged("z")) << jobs;
    EXPECT_EQ(readFile(m_dir.path(lib + "r.avi")), tagged("r")) << jobs;
    EXPECT_EQ(readFile(m_dir.path(lib + "q.avi")), tagged("q")) << jobs;  // freed by the rename before it
    EXPECT_FALSE(exists(p)) << jobs;
    // The 150 plain renames around the chains must all succeed, so the refusals among them affect
    // no other file.
    for (int i = 0; i < 150; ++i) EXPECT_TRUE(exists(m_dir.path(lib + "F" + std::to_string(i) + ".avi"))) << jobs << i;
  }
}

#ifndef _WIN32
// A tree whose paths are longer than the system takes, built one level at a time relative to the
// last, and removed the same way.
class DeepTree {
public:
  // Forty names of 200 bytes, each with its slash, come to 8040 bytes, well over the 4096 that
  // Linux takes in one path. Fewer or shorter levels could bring the path back under that limit,
  // which one of the tests asserts against.
  static constexpr int kLevels = 40;
  explicit DeepTree(const std::string& top) : m_top(top), m_name(200, 'd') {
    ::mkdir(top.c_str(), 0755);
    // Each level is made and opened relative to the descriptor of the one above, since the full
    // path would be refused. The outer descriptor is closed before the next step, so building
    // needs two at a time however deep the tree is. A failed open ends the loop.
    int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < kLevels && folder >= 0; ++level) {
      ::mkdirat(folder, m_name.c_str(), 0755);
      const int inner = ::openat(folder, m_name.c_str(), O_RDONLY | O_DIRECTORY);
      ::close(folder);
      folder = inner;
    }
    const int fd = ::openat(folder, "deep.avi", O_WRONLY | O_CREAT, 0644);
    const std::string bytes = makeTrailer({"Deep", "", "", "", "000", 0});
    // If a level could not be opened, its descriptor is negative, the file cannot be created
    // either and this stays false. The one check therefore covers all the steps, and the tests
    // assert it before they run the tool.
    m_built = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    ::close(folder);
  }
  ~DeepTree() { removeBelow(::open(m_top.c_str(), O_RDONLY | O_DIRECTORY), 0); }
  bool built() const { return m_built; }
  // The result is for comparing with the tool's output. It is too long to be opened or examined
  // with an ordinary call.
  std::string deepPath() const {
    std::string path = m_top;
    for (int level = 0; level < kLevels; ++level) path += "/" + m_name;
    return path + "/deep.avi";
  }

private:
  // Goes down first and deletes on the way back, because a folder must be empty before it can be
  // removed. The call at level 40 removes deep.avi, and those above it remove the folder inside
  // them. One descriptor per level stays open, 41 at the bottom, and the top folder itself is
  // left.
  void removeBelow(int folder, int level) {
    // A tree that was built only in part ends here: the folder that could not be opened is
    // skipped, and the levels above are still removed.
    if (folder < 0) return;
    if (level < kLevels) removeBelow(::openat(folder, m_name.c_str(), O_RDONLY | O_DIRECTORY), level + 1);
    ::unlinkat(folder, level < kLevels ? m_name.c_str() : "deep.avi", level < kLevels ? AT_REMOVEDIR : 0);
    ::close(folder);
  }

  std::string m_top, m_name;
  bool m_built = false;
};

// `ulimit -n 8`: the threads and the open folders share what is left, and no file fails for a
// descriptor the tool itself holds, in a wide tree or one deeper than the limit.
TEST_F(BatchTest, ShowFitsItsThreadsAndFoldersToTheDescriptorLimit) {
  const DeepTree tree(m_dir.path("deep"));
  ASSERT_TRUE(tree.built());
  const std::string movie = makeTrailer({"M", "", "", "", "", 0});
  makeFolder(m_dir.path("wide"));
  for (int folder = 0; folder < 3; ++folder) {
    makeFolder(m_dir.path("wide/f" + std::to_string(folder)));
    for (int i = 0; i < 100; ++i) file("wide/f" + std::to_string(folder) + "/m" + std::to_string(i) + ".avi", movie);
  }
  for (const char* jobs : {"1", "8"}) {
    // The limit is set in a shell that then becomes the tool, so it does not touch the test
    // process. With bash -c the argument after the script is $0, here the tool, and the rest are
    // its arguments. Because of exec the status returned is the tool's own.
    const ToolRun shown = runCommand({"/bin/bash", "-c", "ulimit -n 8; exec \"$0\" \"$@\"", VELMORA_TAG_BINARY, "show",
                                      "--json", "--jobs", jobs, m_dir.path("wide"), m_dir.path("deep")});
    EXPECT_EQ(shown.status, 0) << jobs;
    EXPECT_EQ(shown.err, "") << jobs;
    // The 301 lines are 300 files in three wide folders and the one at the bottom of the deep
    // tree. That tree has forty levels, so keeping a descriptor open for each of them would not
    // fit into a limit of 8.
    EXPECT_EQ(std::count(shown.out.begin(), shown.out.end(), '\n'), 301) << jobs;
    EXPECT_NE(shown.out.find(tree.deepPath()), std::string::npos) << jobs;
  }
}

TEST_F(BatchTest, TreesDeeperThanAPathCanNameAreWalkedToTheBottom) {
  const DeepTree tree(m_dir.path("deep"));
  ASSERT_TRUE(tree.built());
  // Guards the purpose of the test: if the tree were shallow enough for one path, the walk would
  // pass without being tested.
  ASSERT_GT(tree.deepPath().size(), 4096u);
  for (const char* jobs : {"1", "4"}) {
    const ToolRun shown = run({"show", "--json", "--jobs", jobs, m_dir.path("deep")});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "{\"path\":\"" + tree.deepPath() + "\",\"tagged\":true,\"movie\":\"Deep\",\"author\":\"\","
                         "\"year\":\"\",\"comment\":\"\",\"genre\":0,\"genre_name\":\"Action\",\"rating\":0,"
                         "\"rating_name\":\"Unrated\"}\n");
  }
}
#endif

TEST_F(BatchTest, ARecordWhosePathHoldsANulIsRefusedByItsLine) {
  const std::string data = movieData(100);
  const std::string a = file("a.avi", data), next = file("next.avi", data);
  // Code that treats this path as a C string would stop at the NUL and see the name of a.avi. The
  // record has to be refused, because the file changed would be another one than the record names.
  // The checks on a.avi below show that it was left alone.
  const std::string cut = a + std::string(1, '\0') + ".bak";
  const std::string tagged = data + makeTrailer({"Next", "", "", "", "000", 0});
  const struct {
    const char* name;
    std::string records;
    const char* line;
  } cases[] = {
      {"escape.jsonl",
       "{\"path\":\"" + inJson(a) +
           "\\u0000.bak\",\"movie\":\"X\"}\n"
           "{\"path\":\"" +
           inJson(next) + "\",\"movie\":\"Next\"}\n",
       "1"},
      {"bytes.jsonl",
       "{\"path\":{\"bytes\":\"" + base64(cut) +
           "\"},\"movie\":\"X\"}\n"
           "{\"path\":\"" +
           inJson(next) + "\",\"movie\":\"Next\"}\n",
       "1"},
      {"cell.csv", "path,movie\r\n" + cut + ",X\r\n" + next + ",Next\r\n", "2"},
  };
  for (const auto& c : cases) {
    // The case before has tagged this file, so it is reset. Otherwise a batch that stopped early
    // would still find the tag it is expected to write.
    writeFile(next, data);
    const std::string source = file(c.name, c.records);
    const ToolRun result = run({"import", source});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.err, "velmora-tag: " + source + ":" + c.line +
                              ": malformed record: the path holds a NUL byte; nothing written for it\n")
        << c.name;
    EXPECT_EQ(readFile(a), data) << c.name;
    EXPECT_EQ(readFile(next), tagged) << c.name;  // the batch went on
  }
}

// What import makes of an untagged file's record: the fields it names are added, and the null or
// empty fields that show prints for a file without a tag are not given. A byte-order mark, as
// spreadsheets write it, may come first.
TEST_F(BatchTest, ImportAddsTheFieldsARecordNamesToAFileWithoutATag) {
  // Naming a default counts as giving it: Action and Unrated add a tag with genre 000 and rating
  // 0, though both are what a new tag holds anyway. The shown.* records carry only null or empty
  // fields and must leave the file without a trailer.
  const std::string data = movieData(100);
  const std::string u = m_dir.path("u.avi"), bom = "\xEF\xBB\xBF";
  const std::string defaults = data + makeTrailer({"", "", "", "", "000", 0});
  const std::string movie = data + makeTrailer({"M", "", "", "", "000", 0});
  const struct {
    const char* name;
    std::string records;
    std::string after;
  } cases[] = {
      {"defaults.jsonl", "{\"path\":\"" + inJson(u) + "\",\"genre\":\"Action\",\"rating\":\"Unrated\"}\n", defaults},
      {"defaults.csv", "path,genre,rating\r\n" + u + ",Action,Unrated\r\n", defaults},
      {"shown.jsonl",
       "{\"path\":\"" + inJson(u) +
           "\",\"tagged\":false,\"movie\":null,\"author\":null,\"year\":null,"
           "\"comment\":null,\"genre\":null,\"genre_name\":null,\"rating\":null,\"rating_name\":null}\n",
       data},
      {"shown.csv", std::string(kCsvHeader) + u + ",false,,,,,,,,\r\n", data},
      {"bom.jsonl", bom + "{\"path\":\"" + inJson(u) + "\",\"movie\":\"M\"}\n", movie},
      {"bom.csv", bom + "path,movie\r\n" + u + ",M\r\n", movie},
  };
  for (const auto& c : cases) {
    writeFile(u, data);
    const ToolRun result = run({"import", file(c.name, c.records)});
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    EXPECT_EQ(readFile(u), c.after) << c.name;
  }
}

TEST_F(BatchTest, DeepNestingIsRefusedByItsLineAndTheBatchGoesOn) {
  const std::string data = movieData(100);
  const std::string before = file("before.avi", data), after = file("after.avi", data);
  std::string deep;
  for (int level = 0; level < 30000; ++level) deep += "{\"a\":";
  deep += "1" + std::string(30000, '}');
  // The third line marks the border from the other side. An object as the value of path is
  // accepted, as other tests show, but one inside it, here under text, is the second level and is
  // refused just like the deep record.
  const std::string source = file("t.jsonl", "{\"path\":\"" + inJson(before) + "\",\"movie\":\"B\"}\n" + deep + "\n" +
                                                 "{\"path\":{\"bytes\":\"YQ==\",\"text\":{\"x\":1}}}\n"
                                                 "{\"path\":\"" +
                                                 inJson(after) + "\",\"movie\":\"A\"}\n");
  const ToolRun result = run({"import", source});
  EXPECT_EQ(result.status, 1);
  const std::string refused =
      ": malformed record: expected no object nested more than one level deep; nothing written for it\n";
  EXPECT_EQ(result.err, "velmora-tag: " + source + ":2" + refused + "velmora-tag: " + source + ":3" + refused);
  EXPECT_EQ(readFile(before), data + makeTrailer({"B", "", "", "", "000", 0}));
  EXPECT_EQ(readFile(after), data + makeTrailer({"A", "", "", "", "000", 0}));
}

namespace {

#ifndef _WIN32
// A folder that becomes a read-only file system once its files are written; only root may mount.
class ReadOnlyMount {
public:
  // The folder must exist before it can be mounted on. The mount starts out writable so that the
  // test can put its files there, and protect() then makes it read-only. Without the right to
  // mount, mounted() stays false and the test is skipped.
  explicit ReadOnlyMount(const std::string& folder) : m_folder(folder) {
    makeFolder(folder);
    m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, nullptr) == 0;
  }
  ~ReadOnlyMount() {
    // Detaching takes the mount out of the tree at once, even if something in it is still open, so
    // that the folder underneath can be removed.
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  bool mounted() const { return m_mounted; }
  // Remounting changes the flags of the mount that is there and keeps its files. It has to come
  // after they are written, as nothing can be added afterwards.
  bool protect() const { return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
  std::string m_folder;
  bool m_mounted = false;
};
#endif

// One command run as a dry run and then for real on the same files.
struct DryCase {
  std::string folder;  // all the files the command may touch
  std::vector<std::string> args;
  std::string dryOut;
  // The two runs may word one failure differently: the dry run says that a step would fail, where
  // the real run names the failure itself. If both refuse a file for the same reason before they
  // touch it, the texts are equal.
  std::string dryErr, realErr;
  // One value serves both runs, so a dry run has to predict the exit status as well.
  int status;
  std::map<std::string, std::string> after;  // the folder once the real run is done
  // Set where the result depends on file permissions. Root passes over those, so a case that
  // expects "Permission denied" has to run as another user.
  bool asOrdinaryUser = false;
};

// Tags whose movie names a file "c.avi" or "b.avi", and a movie tagged "Old".
const std::string kNamedC = makeTrailer({"c", "", "", "", "", 0}), kNamedB = makeTrailer({"b", "", "", "", "", 0});
const std::string kOldMovie = movieData(40) + makeTrailer({"Old", "", "", "", "", 0});

// The dry run writes nothing, prints the changes the real run makes and reports what it fails on.
class DryRunTest : public ToolFixture {
protected:
  // Gives the path of a name in a test folder without creating anything. file() also writes the
  // file, so each file is laid once with file() and named again with this.
  std::string in(const std::string& folder, const std::string& name) const { return m_dir.path(folder + "/" + name); }
  void expectDryRunsSayWhatRealRunsDo(const std::vector<DryCase>& cases);
};

}  // namespace

// The dry run comes first and the real run works on the very same files, so their starting state
// is equal only because the dry run changed nothing. That is checked in between. The output of the
// real run is not compared; its errors, status and resulting files are.
void DryRunTest::expectDryRunsSayWhatRealRunsDo(const std::vector<DryCase>& cases) {
  const auto runAs = [this]([[maybe_unused]] const DryCase& c, const std::vector<std::string>& args) {
#ifndef _WIN32
    if (c.asOrdinaryUser) return runAsOrdinaryUser(args);
#endif
    return run(args);
  };
  for (const DryCase& c : cases) {
    std::vector<std::string> dryArgs = c.args;
    // The option goes behind the command name, which stays first in the list. The real run uses
    // the arguments without it.
    dryArgs.insert(dryArgs.begin() + 1, "--dry-run");
    const auto before = folderContents(c.folder);
    const ToolRun dry = runAs(c, dryArgs);
    EXPECT_EQ(folderContents(c.folder), before) << c.folder;
    EXPECT_EQ(dry.out, c.dryOut) << c.folder;
    EXPECT_EQ(dry.err, c.dryErr) << c.folder;
    EXPECT_EQ(dry.status, c.status) << c.folder;
    const ToolRun real = runAs(c, c.args);
    EXPECT_EQ(real.err, c.realErr) << c.folder;
    EXPECT_EQ(real.status, c.status) << c.folder;
    EXPECT_EQ(folderContents(c.folder), c.after) << c.folder;
  }
}

TEST_F(DryRunTest, SaysWhatTheRealRunDoes) {
  for (const char* folder : {"order", "stem", "long", "twice", "import", "same", "folder"}) makeFolder(m_dir.path(folder));
  std::vector<DryCase> cases;
  // b.avi becomes c.avi first, which frees b.avi for a.avi.
  cases.push_back({m_dir.path("order"),
                   {"rename", "{movie}", file("order/b.avi", kNamedC), file("order/a.avi", kNamedB)},
                   in("order", "b.avi") + ": would be renamed to " + in("order", "c.avi") + "\n" +
                       in("order", "a.avi") + ": would be renamed to " + in("order", "b.avi") + "\n",
                   "",
                   "",
                   0,
                   {{"b.avi", kNamedB}, {"c.avi", kNamedC}}});
  // file() returns the path it has written, so putting the messages together also lays the two
  // files. The pattern {_} takes nothing from the tag, and an extension by itself does not count
  // as a name, so both files are refused in the same words.
  const std::string stemErr =
      "velmora-tag: " + file("stem/noext", kNamedC) + ": the tag gives no usable name; not renamed\n" +
      "velmora-tag: " + file("stem/a.avi", kNamedB) + ": the tag gives no usable name; not renamed\n";
  cases.push_back({m_dir.path("stem"),
                   {"rename", "{_}", in("stem", "noext"), in("stem", "a.avi")},
                   "",
                   stemErr,
                   stemErr,
                   1,
                   {{"noext", kNamedC}, {"a.avi", kNamedB}}});
  // 251 letters and "c.avi" make a name of 256 bytes, one more than the 255 that the common Linux
  // file systems allow. The dry run has to find this out without trying the rename. The reason is
  // taken from strerror so that it matches the system's wording.
  const std::string literal(251, 'x'), longErr = "velmora-tag: " + file("long/a.avi", kNamedC) + ": cannot rename to " +
                                                 in("long", literal + "c.avi") + ": " + std::strerror(ENAMETOOLONG) +
                                                 "; not renamed\n";
  cases.push_back({m_dir.path("long"),
                   {"rename", literal + "{movie}", in("long", "a.avi")},
                   "",
                   longErr,
                   longErr,
                   1,
                   {{"a.avi", kNamedC}}});
  // The second spelling leads to the file that was already named, so it is mentioned but not
  // counted as a failure: the status stays 0 and the first rename is made.
  const std::string twiceErr = "velmora-tag: " + in("twice", "./a.avi") + ": named before; renamed once\n";
  cases.push_back({m_dir.path("twice"),
                   {"rename", "{movie}", file("twice/a.avi", kNamedC), in("twice", "./a.avi")},
                   in("twice", "a.avi") + ": would be renamed to " + in("twice", "c.avi") + "\n",
                   twiceErr,
                   twiceErr,
                   0,
                   {{"c.avi", kNamedC}}});
  // The dry run must remember the changes it has only announced. The second record repeats New and
  // prints nothing, and the third is compared with New, not with the Old still on disk. In the
  // real run the title ends as it began, so the file is unchanged.
  const std::string imported = file("import/a.avi", kOldMovie), set = "{\"path\":\"" + inJson(imported) + "\",\"movie\":";
  cases.push_back(
      {m_dir.path("import"),
       {"import", file("records.jsonl", set + "\"New\"}\n" + set + "\"New\"}\n" + set + "\"Old\"}\n")},
       imported + ": would set movie \"Old\" -> \"New\"\n" + imported + ": would set movie \"New\" -> \"Old\"\n",
       "",
       "",
       0,
       {{"a.avi", kOldMovie}}});
  // One file under two names is set once.
  const std::string same = file("same/a.avi", kOldMovie);
  // Unlike a repeated rename, a file set twice under two spellings is passed over without a
  // message, since the second change would be the same as the first.
  cases.push_back({m_dir.path("same"),
                   {"set", "--movie", "New", same, in("same", "./a.avi")},
                   same + ": would set movie \"Old\" -> \"New\"\n",
                   "",
                   "",
                   0,
                   {{"a.avi", movieData(40) + makeTrailer({"New", "", "", "", "", 0})}}});
#ifndef _WIN32
  // A rename changes the folder and not the file, so removing write permission from the folder is
  // what makes it fail. The case runs as an ordinary user, whom that permission binds.
  const std::string locked = file("folder/a.avi", kNamedC),
                    lockedErr = ": cannot rename to " + in("folder", "c.avi") + ": Permission denied\n";
  ::chmod(m_dir.path("folder").c_str(), 0555);
  cases.push_back({m_dir.path("folder"),
                   {"rename", "{movie}", locked},
                   "",
                   "velmora-tag: " + locked + ": would fail" + lockedErr,
                   "velmora-tag: " + locked + lockedErr,
                   1,
                   {{"a.avi", kNamedC}},
                   true});
#endif
  // All cases run here, while the locked folder is still read-only. Its permissions are given back
  // afterwards, since its files could not be deleted by an ordinary user before that.
  expectDryRunsSayWhatRealRunsDo(cases);
#ifndef _WIN32
  ::chmod(m_dir.path("folder").c_str(), 0755);
#endif
}

#ifndef _WIN32
// Root creates the files and an ordinary user runs the tool, which is how the files come to have
// another owner. In both cases the file must be left as it was.
TEST_F(DryRunTest, SaysWhatTheRealRunDoesOnAnotherOwnersFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of another owner takes root";
  makeFolder(m_dir.path("times"));
  makeFolder(m_dir.path("perm"));
  std::vector<DryCase> cases;
  // The two files differ in their mode. The first is made writable for everyone, so its bytes
  // could be changed, but only an owner or root may set a file's times to chosen values, and
  // --keep-time needs that. The second cannot be written by others at all.
  const std::string shared = file("times/a.avi", kOldMovie), other = file("perm/a.avi", kOldMovie);
  ::chmod(shared.c_str(), 0666);
  const std::string times = ": its times cannot be kept: Operation not permitted";
  cases.push_back({m_dir.path("times"),
                   {"set", "--keep-time", "--movie", "New", shared},
                   "",
                   "velmora-tag: " + shared + ": would fail" + times + "\n",
                   "velmora-tag: " + shared + times + "; not changed\n",
                   1,
                   {{"a.avi", kOldMovie}},
                   true});
  cases.push_back({m_dir.path("perm"),
                   {"set", "--movie", "New", other},
                   "",
                   "velmora-tag: " + other + ": would fail: Permission denied\n",
                   "velmora-tag: " + other + ": Permission denied; not changed\n",
                   1,
                   {{"a.avi", kOldMovie}},
                   true});
  expectDryRunsSayWhatRealRunsDo(cases);
}

// The file system itself refuses the change, so this case fails for root too and needs no switch
// of user. The order matters: mount, write the file, then make the mount read-only.
TEST_F(DryRunTest, SaysWhatTheRealRunDoesOnAReadOnlyMount) {
  const ReadOnlyMount mount(m_dir.path("mount"));
  if (!mount.mounted()) GTEST_SKIP() << "mounting a scratch file system takes root";
  const std::string mounted = file("mount/a.avi", kNamedC);
  ASSERT_TRUE(mount.protect()) << "the scratch file system could not be made read-only";
  std::vector<DryCase> cases;
  const std::string readOnly = ": cannot rename to " + in("mount", "c.avi") + ": Read-only file system\n";
  cases.push_back({m_dir.path("mount"),
                   {"rename", "{movie}", mounted},
                   "",
                   "velmora-tag: " + mounted + ": would fail" + readOnly,
                   "velmora-tag: " + mounted + readOnly,
                   1,
                   {{"a.avi", kNamedC}}});
  expectDryRunsSayWhatRealRunsDo(cases);
}
#endif

// Genre 099 and rating 9 have values but no names, and the refusal prints the number without its
// leading zeros. An empty genre is a different refusal. A title byte of Windows-1252 and the same
// letter already in UTF-8 must give one and the same new name.
TEST_F(BatchTest, RenameNamesTheRealCauseAndWritesNamesInUtf8) {
  const struct {
    const char* pattern;
    TrailerFields tag;
    std::string outcome;  // the error, or the new name
  } cases[] = {
      {"{genre}", {"M", "", "", "", "099", 0}, "genre 99 is not in the list; not renamed"},
      {"{movie} {genre}", {"M", "", "", "", "", 0}, "the genre field is empty; not renamed"},
      {"{rating}", {"M", "", "", "", "000", 9}, "rating 9 is not in the list; not renamed"},
      {"{_}", {"M", "", "", "", "000", 0}, "the tag gives no usable name; not renamed"},
      {"{author}", {"M", "Am\xe9lie", "", "", "000", 0}, "Am\xc3\xa9lie.avi"},
      {"{author}", {"M", "Am\xc3\xa9lie", "", "", "000", 0}, "Am\xc3\xa9lie.avi"},
      {"{movie} - {genre} - {rating}", {"M", "", "", "", "010", 2}, "M - Drama - PG.avi"},
  };
  int index = 0;
  for (const auto& c : cases) {
    // A folder each: the new names are UTF-8, which the companion reaches on Windows too, while
    // a test's own narrow calls there may not.
    const std::string folder = "case" + std::to_string(index++);
    makeFolder(m_dir.path(folder));
    const std::string path = file(folder + "/a.avi", makeTrailer(c.tag));
    const ToolRun result = run({"rename", c.pattern, path});
    // The ending of the expected text tells the two kinds of case apart, so a refusal in the table
    // must not end in ".avi". Success is checked by letting the tool show the file under its new
    // name.
    if (c.outcome.ends_with(".avi")) {
      EXPECT_EQ(result.err, "") << c.pattern;
      EXPECT_EQ(run({"show", m_dir.path(folder + "/" + c.outcome)}).status, 0) << c.pattern;
    } else {
      EXPECT_EQ(result.err, "velmora-tag: " + path + ": " + c.outcome + "\n") << c.pattern;
      EXPECT_TRUE(exists(path)) << c.pattern;
    }
  }
}

// A records file, a misspelt key or a pasted option cannot send the terminal its own commands.
TEST_F(BatchTest, ValuesEchoedInMessagesAreQuotedAsNamesAre) {
  // The value is an escape sequence that sets a terminal's window title, ended by the bell
  // character. The expected form is shell quoting, with the two control characters written as \033
  // and \a and the harmless text between them left readable.
  const std::string path = file("a.avi", movieData(10)), evil = "\x1b]0;OWNED\a", quoted = "$'\\033'']0;OWNED'$'\\a'";
  const std::string json = "{\"path\":\"" + inJson(path) + "\",", inJsonText = "\\u001b]0;OWNED\\u0007";
  // The same value reaches a message by several routes: as a genre, as an unknown or repeated key,
  // as a CSV column, and as an option, an option's value or a command. Each message is written at
  // a different place, so each is tried.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"import", file("genre.jsonl", json + "\"genre\":\"" + inJsonText + "\"}\n")}, "unknown genre " + quoted},
      {{"import", file("key.jsonl", json + "\"" + inJsonText + "\":\"x\"}\n")}, "unknown field " + quoted},
      {{"import", file("twice.jsonl", json + "\"" + inJsonText + "\":1,\"" + inJsonText + "\":2}\n")},
       "one member named " + quoted},
      {{"import", file("header.csv", "path," + evil + "\r\n" + path + ",x\r\n")}, "unknown field " + quoted},
      {{"set", "--rating", evil, path}, "unknown rating " + quoted},
      {{"set", "--" + evil, path}, "unknown option '--'" + quoted},
      {{"show", "--jobs", evil, path}, "not " + quoted},
      {{evil}, "unknown command " + quoted},
  };
  for (const auto& c : cases) {
    const ToolRun result = run(c.args);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.message << "\n" << result.err;
    // No raw escape character may appear anywhere in the errors, not just outside the part that
    // was searched for.
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
  }
  EXPECT_EQ(readFile(path), movieData(10));
}

#ifndef _WIN32
// Another program's lock holds writers; a dry run writes nothing, so it does not wait for it.
TEST_F(BatchTest, ADryRunTakesNoLock) {
  // The lock belongs to this open descriptor and lasts until it is closed, so it is held while the
  // three commands run.
  const std::string path = file("a.avi", movieData(100) + makeTrailer({"Old", "", "", "", "", 0}));
  const int fd = ::open(path.c_str(), O_RDWR);
  // The empty braces set the remaining fields to zero. A start and length of zero cover the whole
  // file, and locks of this kind require the process id to be zero.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  const std::string records = file("t.jsonl", "{\"path\":\"" + path + "\",\"movie\":\"New\"}\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "--movie", "New", path}, {"import", records}, {"remove", path}}) {
    // Should a dry run wait for the lock, timeout ends it after 20 seconds with a status other
    // than 0, so the test fails instead of hanging.
    std::vector<std::string> command{"/usr/bin/timeout", "20", VELMORA_TAG_BINARY, args[0], "--dry-run"};
    command.insert(command.end(), args.begin() + 1, args.end());
    const ToolRun dry = runCommand(command);
    EXPECT_EQ(dry.status, 0) << args[0] << dry.err;
    EXPECT_NE(dry.out.find(": would "), std::string::npos) << args[0];
  }
  ::close(fd);
}

// A walk has to tell three kinds of entry apart: a movie, which is shown, a link that cannot be
// followed, which is an error, and a fifo, which is passed over. Opening a fifo for reading would
// normally block until something writes to it.
TEST_F(BatchTest, ShowReportsLinksThatLeadNowhereAndSkipsSpecialFilesSilently) {
  makeFolder(m_dir.path("lib"));
  const std::string movie = file("lib/m.avi", makeTrailer({"M", "", "", "", "000", 0}));
  ASSERT_EQ(::symlink("gone.avi", m_dir.path("lib/dangling.avi").c_str()), 0);
  // These two links point at each other, so following either one ends in an error from the system.
  // They have no movie extension and are reported all the same.
  ASSERT_EQ(::symlink("loop2", m_dir.path("lib/loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", m_dir.path("lib/loop2").c_str()), 0);
  ASSERT_EQ(::mkfifo(m_dir.path("lib/fifo").c_str(), 0644), 0);
  const ToolRun shown = run({"show", m_dir.path("lib")});
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, movie +
                           "\n  Movie:   M\n  Author:\n  Year:\n  Genre:   0 (Action)\n  Rating:  0 (Unrated)\n"
                           "  Comment:\n");
  // The errors come in the order of the names and the fifo has no line among them. The links alone
  // cause status 1, since the movie was shown.
  EXPECT_EQ(shown.err, "velmora-tag: " + m_dir.path("lib/dangling.avi") +
                           ": No such file or directory\n"
                           "velmora-tag: " +
                           m_dir.path("lib/loop1") +
                           ": Too many levels of symbolic links\n"
                           "velmora-tag: " +
                           m_dir.path("lib/loop2") + ": Too many levels of symbolic links\n");
}
#endif

// A genre field that is not three digits is shown by its bytes and comes back exactly through
// show --json | import; text output and rename read each one as JSON does.
TEST_F(BatchTest, EveryGenreBytePatternComesBackExactlyAndReadsAlikeEverywhere) {
  const struct {
    const char* name;
    std::string genre;
    std::string json;  // genre and genre_name
    std::string text;  // the Genre line's value
    std::string renamed;  // rename "{genre}": the new stem, or the refusal
  } cases[] = {
      {"empty", "", R"("genre":{"bytes":"","text":"","code_page":1252},"genre_name":null)",
       "none (the field is empty)", "the genre field is empty"},
      {"dash", "00-", R"("genre":{"bytes":"MDAt","text":"00-","code_page":1252},"genre_name":"Action")",
       "'00-', read as 0 (Action)", "Action"},
      {"space", " 12", R"("genre":{"bytes":"IDEy","text":" 12","code_page":1252},"genre_name":"Horror")",
       "' 12', read as 12 (Horror)", "Horror"},
      {"one digit", "7", R"("genre":{"bytes":"Nw==","text":"7","code_page":1252},"genre_name":"Comedy")",
       "'7', read as 7 (Comedy)", "Comedy"},
      {"digits", "000", R"("genre":0,"genre_name":"Action")", "0 (Action)", "Action"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeFolder(m_dir.path(c.name));
    const std::string trailer = makeTrailer({"M", "", "", "", c.genre, 1});
    const std::string path = file(std::string(c.name) + "/f.avi", movieData(20) + trailer);
    const ToolRun json = run({"show", "--json", path});
    EXPECT_NE(json.out.find("," + c.json + ","), std::string::npos) << json.out;
    EXPECT_NE(run({"show", path}).out.find("\n  Genre:   " + c.text + "\n"), std::string::npos);
    // Overwrites the genre first, so that the import has something to put back. If the file still
    // held its old bytes, an import that did nothing would pass too.
    ASSERT_EQ(run({"set", "-g", "Drama", path}).status, 0);
    const ToolRun imported = run({"import", file(std::string(c.name) + ".jsonl", json.out)});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(readFile(path), movieData(20) + trailer);
    // This comes last because it moves the file, and the checks above need the path. The genre has
    // been restored by now, so the new name follows from the unusual bytes and not from Drama.
    const ToolRun renamed = run({"rename", "{genre}", path});
    if (renamed.status == 0)
      EXPECT_TRUE(exists(m_dir.path(std::string(c.name) + kSep + c.renamed + ".avi"))) << renamed.err;
    else
      EXPECT_NE(renamed.err.find(c.renamed), std::string::npos) << renamed.err;
  }
  // The bytes go back as given, but only as many as the field holds, and a rating has no bytes.
  const std::string path = file("f.avi", movieData(20));
  // The first value decodes to 1234, four bytes for a field of three, and is refused rather than
  // cut to 123. The second decodes to a single 1, but a rating is taken as a number or a name, so
  // the record counts as malformed.
  const ToolRun refused = run({"import", file("r.jsonl", "{\"path\":\"" + inJson(path) + "\",\"genre\":{\"bytes\":\"MTIzNA==\"}}\n"
                                                         "{\"path\":\"" + inJson(path) + "\",\"rating\":{\"bytes\":\"MQ==\"}}\n")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("genre is 4 bytes; the field holds 3"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find(":2: malformed record: 'rating' must be a number or a name"), std::string::npos) << refused.err;
  EXPECT_EQ(readFile(path), movieData(20));
}

// The dry run refuses a folder in the real run's words, and a name or key that holds an invisible
// character (a byte-order mark before it) is quoted, so it cannot read as another.
TEST_F(BatchTest, MessagesNameFoldersAndInvisibleCharactersAsTheRealRunDoes) {
  makeFolder(m_dir.path("dir"));
  // --quiet is used here as the real run, so the loop compares a dry run and a real one that get
  // the same arguments otherwise and must give the same text.
  for (const char* dry : {"--dry-run", "--quiet"}) {
    const ToolRun set = run({"set", dry, "-m", "x", m_dir.path("dir")});
    EXPECT_EQ(set.status, 1) << dry;
    EXPECT_EQ(set.err, "velmora-tag: " + m_dir.path("dir") + ": is a folder; give the files themselves\n") << dry;
  }
#ifndef _WIN32
  // The literal is split because a hexadecimal escape takes in all the hex digits that follow, and
  // the a of a.avi would be read as one of them. The bytes EF BB BF come back in the message as
  // octal 357, 273 and 277.
  const std::string marked = m_dir.path("\xef\xbb\xbf" "a.avi");
  const ToolRun missing = run({"show", marked});
  EXPECT_EQ(missing.err, "velmora-tag: '" + m_dir.path("") + "'$'\\357\\273\\277''a.avi': No such file or directory\n");
#endif
  // The key begins with a zero-width space, so on a screen it looks like the valid key movie.
  // Quoting its three bytes shows why it was not recognised.
  const ToolRun key = run({"import", file("k.jsonl", "{\"path\":\"a.avi\",\"\xe2\x80\x8bmovie\":\"x\"}\n")});
  EXPECT_NE(key.err.find("unknown field $'\\342\\200\\213''movie'"), std::string::npos) << key.err;
}
