// velmora-tag between the tools of a shell pipeline, as their users chain them: jq's layouts, xargs
// batches, huge records under a memory limit. POSIX only: the pipelines are the shell's.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace velmora::test;

namespace {

using PipelineTest = ToolFixture;

const std::string kTool = VELMORA_TAG_BINARY;

std::map<std::string, std::string> contents(const std::vector<std::string>& paths) {
  std::map<std::string, std::string> bytes;
  for (const std::string& path : paths) bytes[path] = readFile(path);
  return bytes;
}

}  // namespace

class PipelineShell : public PipelineTest {
protected:
  // A line of sh, run in the scratch folder with the binary as $T.
  ToolRun sh(const std::string& line) {
    return runCommand({"/bin/sh", "-c", "cd \"$1\" && T=\"$0\" && " + line, kTool, m_dir.path("")});
  }
};

// What show --json prints comes back byte for byte through jq's layouts: pretty-printed objects one
// after another, and gathered in one array (exiftool's shape), the {"bytes"} form included.
TEST_F(PipelineShell, JsonImportsBackThroughJqInEveryLayout) {
  const std::vector<std::string> files = {file("a.avi", movieData(50) + makeTrailer({"Old", "Auth", "1999", "c", "005", 2})),
                                          file("b.avi", movieData(70) + makeTrailer({"caf\xe9", "", "", "", "021", 5}))};
  const auto before = contents(files);
  ASSERT_EQ(sh("$T show --json a.avi b.avi > shown.jsonl").status, 0);
  for (const char* layout : {"jq .", "jq -s .", "jq -c .", "jq --tab -s ."}) {
    SCOPED_TRACE(layout);
    ASSERT_EQ(sh("$T set -m Changed -g 1 a.avi b.avi").status, 0);
    const ToolRun imported = sh(std::string(layout) + " shown.jsonl | $T import -");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out + imported.err, "");
    EXPECT_EQ(contents(files), before);
  }
}

// A bad record in pretty-printed JSON is named by the line it starts on, costs only itself, and
// one cut short does not swallow the record after it.
TEST_F(PipelineShell, BadRecordsInAnyLayoutAreNamedByTheirFirstLine) {
  const std::string a = file("a.avi", movieData(16)), b = file("b.avi", movieData(16));
  const std::string records = "{\n  \"path\": \"a.avi\",\n  \"moive\": \"x\"\n}\n"  // lines 1-4
                              "{\"path\": \"a.avi\", \"movie\":\n"                    // line 5, cut short
                              "{\n  \"path\": \"b.avi\",\n  \"movie\": \"B\"\n}\n"   // lines 6-9
                              "[{\"path\": \"a.avi\", \"movie\": 1}, {\"path\": \"a.avi\", \"year\": \"2001\"}]\n"
                              "{\"path\": \"a.avi\", \"year\": \"1\", \"year\": \"2\"} junk\n";
  file("r.json", records);
  const ToolRun result = sh("$T import r.json");
  EXPECT_EQ(result.status, 1);
  for (const char* line : {"r.json:1: malformed record: unknown field 'moive'",
                                  "r.json:5: malformed record: invalid JSON: unexpected end of input",
                                  "r.json:10: malformed record: 'movie' must be a string",
                                  "r.json:11: malformed record: expected one member named 'year'",
                                  "r.json:11: malformed record: expected '{' to start a record"})
    EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
  const std::string shown = sh("$T show --json a.avi b.avi").out;
  EXPECT_NE(shown.find("{\"path\":\"a.avi\",\"tagged\":true,\"movie\":\"\",\"author\":\"\",\"year\":\"2001\""),
            std::string::npos) << shown;
  EXPECT_NE(shown.find("{\"path\":\"b.avi\",\"tagged\":true,\"movie\":\"B\""), std::string::npos) << shown;
}

// A 1 GiB record (a JSON line, a CSV cell) is refused by its line under a memory limit far below
// its size, and the records around it are still written: it is never held whole.
TEST_F(PipelineShell, AGibibyteRecordIsRefusedByItsLineUnderAMemoryLimit) {
#ifdef VELMORA_TAG_SANITIZED
  GTEST_SKIP() << "a sanitized binary reserves more address space than the limit allows";
#endif
  const std::string gibibyte = "head -c 1073741824 /dev/zero | tr '\\0' a";
  struct Case {
    const char* name;
    std::string before, after;
    const char* line;
  };
  const Case cases[] = {
      {"JSON", R"({"path":"a.avi","movie":"A"}\n{"path":")", R"("}\n{"path":"b.avi","movie":"B"}\n)", ":2:"},
      {"CSV", R"(path,movie\r\na.avi,A\r\n")", R"(",x\r\nb.avi,B\r\n)", ":3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    file("a.avi", movieData(16));
    file("b.avi", movieData(16));
    const ToolRun result = sh("{ printf '" + c.before + "'; " + gibibyte + "; printf '" + c.after +
                              "'; } | prlimit --as=200000000 $T import -j 2 -");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velmora-tag: standard input" + std::string(c.line) +
                              " malformed record: a record longer than any valid one (over 852968 bytes); nothing written for it\n");
    EXPECT_NE(sh("$T show a.avi").out.find("Movie:   A\n"), std::string::npos);
    EXPECT_NE(sh("$T show b.avi").out.find("Movie:   B\n"), std::string::npos);
  }
}

// A long value echoed in a message is cut at 80 bytes, never inside a character.
TEST_F(PipelineShell, EchoedValuesAreCutWithAnEllipsis) {
  file("a.avi", movieData(16));
  const std::string key = "k" + std::string(38, 'e') + std::string(40, 'y') + "\xc3\xa9" + std::string(1000, 'z');
  file("r.jsonl", "{\"path\":\"a.avi\",\"" + key + "\":\"x\"}\n");
  file("r.csv", "path," + key + "\r\na.avi,x\r\n");
  const std::string cut = "'" + key.substr(0, 79) + "'\u2026";  // the two-byte é would pass 80
  for (const char* source : {"r.jsonl", "r.csv"}) {
    SCOPED_TRACE(source);
    const ToolRun result = sh(std::string("$T import ") + source);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("unknown field " + cut + "; nothing"), std::string::npos) << result.err;
  }
}

// A NUL list of a million names (find -print0's form) is taken by set and rename in a memory
// limit below what the names alone fill (about 200 bytes each): the list streams. The names
// between the two real files name none, so each is an error and the run says so.
TEST_F(PipelineShell, AMillionNamesFromAListInFlatMemory) {
#ifdef VELMORA_TAG_SANITIZED
  GTEST_SKIP() << "a sanitized binary reserves more address space than the limit allows";
#endif
  file("one.avi", movieData(16));
  file("two.avi", movieData(16));
  const std::string list = "{ printf 'one.avi\\0'; seq -f 'gone/" + std::string(180, 'x') +
                           "/%07g.avi' 1 1000000 | tr '\\n' '\\0'; printf 'two.avi\\0'; } | prlimit --as=200000000 $T ";
  EXPECT_EQ(sh(list + "set -j 2 --files0-from=- -y 2001 2>/dev/null; echo $?").out, "1\n");
  EXPECT_EQ(sh("$T set -m One one.avi && $T set -m Two two.avi && echo ok").out, "ok\n");
  EXPECT_EQ(sh(list + "rename -j 2 --files0-from - '{movie} {year}' 2>/dev/null; echo $?").out, "1\n");
  EXPECT_EQ(sh("$T show -j 1 --json 'One 2001.avi' 'Two 2001.avi' | jq -r .movie").out, "One\nTwo\n");
}

// Names from a list, as a shell gives them: any byte but NUL, the last one without its NUL; an
// empty name and a list that cannot be read are errors; the list replaces the operands.
TEST_F(PipelineShell, NamesFromAListAreTakenAsTheyAre) {
  file("a b.avi", movieData(16));
  file("new\nline.avi", movieData(16));
  file("list", std::string("a b.avi\0\0new\nline.avi", 22));
  const ToolRun set = sh("$T set -g Drama --files0-from=list");
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "velmora-tag: list:2: an empty name; skipped\n");
  EXPECT_EQ(sh("$T show --files0-from list --csv | $T import - && $T show -j 1 --json --files0-from=list | jq -r .genre_name").out,
            "Drama\nDrama\n");
  const ToolRun missing = sh("$T show --files0-from=nothing");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "velmora-tag: nothing: No such file or directory\n");
  for (const char* line : {"$T show --files0-from=list a.avi", "$T rename --files0-from=list '{movie}' a.avi"}) {
    const ToolRun both = sh(line);
    EXPECT_EQ(both.status, 2) << line;
  }
}

// xargs splits a long list into runs of show --csv, each with its header; the joined output
// imports back as one, its repeated headers taken as headers.
TEST_F(PipelineShell, XargsBatchesOfCsvImportBack) {
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i)
    files.push_back(file("f" + std::to_string(i) + ".avi", movieData(16) + makeTrailer({"M" + std::to_string(i), "", "", "", "003", 1})));
  const auto before = contents(files);
  ASSERT_EQ(sh("ls f*.avi | tr '\\n' '\\0' | xargs -0 -n 7 $T show --csv > all.csv").status, 0);
  EXPECT_EQ(sh("grep -c '^path,' all.csv").out, "6\n");
  ASSERT_EQ(sh("$T set -m Changed f*.avi").status, 0);
  const ToolRun imported = sh("$T import all.csv");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(contents(files), before);
}

// On a terminal a run long enough for progress (here one that waits for a lock) ends with a line
// giving the count of all its files, the progress drawn in place before it.
TEST_F(PipelineShell, ProgressOnATerminalEndsWithTheFinalCount) {
  for (int i = 0; i < 130; ++i) file("f" + std::to_string(1000 + i) + ".avi", movieData(16));
  // The lock's holder starts on its own (":;" ends the line's first list, which sh() begins).
  const ToolRun run = sh(":; python3 -c 'import fcntl, time; f = open(\"f1000.avi\", \"r+b\"); fcntl.lockf(f, fcntl.LOCK_EX); "
                         "open(\"locked\", \"w\").close(); time.sleep(1.5)' & "
                         "for i in $(seq 100); do [ -e locked ] && break; sleep 0.05; done; "
                         "script -qc \"$T set -j 1 -y 2001 f1*.avi\" /dev/null; wait");
  std::string last;
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = std::min(run.out.find('\n', start), run.out.size());
    std::string line = run.out.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(line.rfind('\r') == std::string::npos ? 0 : line.rfind('\r') + 1);
    if (line.starts_with("\033[K")) line.erase(0, 3);
    if (!line.empty()) last = line;
    start = end + 1;
  }
  EXPECT_TRUE(last.starts_with("velmora-tag: 130 of 130 files, ")) << last << "\n" << run.out;
  EXPECT_NE(run.out.find("\r\033[Kvelmora-tag: 64 of 130 files"), std::string::npos) << run.out;
}
