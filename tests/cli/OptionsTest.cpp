// The options as users of other tag tools type them, and the help that describes them.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

using OptionsTest = ToolFixture;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Paragraphs on one line each, wherever the help wrapped them.
std::string unwrapped(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    if (at + 1 < text.size() && text[at + 1] != '\n' && at > 0 && text[at - 1] != '\n') text[at] = ' ';
  return text;
}

}  // namespace

TEST_F(OptionsTest, ShortOptionsSetWhatTheLongOnesSet) {
  const std::string data = movieData(500);
  const std::vector<std::vector<std::string>> forms = {
      {"-m", "Night Run", "-a", "Ann", "-y", "1999", "-c", "hi", "-g", "drama", "-r", "PG"},
      {"-mNight Run", "-aAnn", "-y1999", "-chi", "-g10", "-r2"},
      {"--movie=Night Run", "--author=Ann", "--year", "1999", "--comment=hi", "--genre=Drama", "--rating=pg"},
      {"--mov=Night Run", "--au", "Ann", "--y=1999", "--comm", "hi", "--g=Drama", "--ra=pg"},  // as getopt_long
  };
  const std::string expected = data + makeTrailer({"Night Run", "Ann", "1999", "hi", "010", 2});
  for (const auto& form : forms) {
    const std::string path = file("f.avi", data);
    std::vector<std::string> args{"set"};
    args.insert(args.end(), form.begin(), form.end());
    args.push_back(path);
    const ToolRun result = run(args);
    EXPECT_EQ(result.status, 0) << form[0] << ": " << result.err;
    EXPECT_EQ(readFile(path), expected) << form[0];
  }
}

TEST_F(OptionsTest, FlagsJoinAndTheLastLetterOfAGroupMayTakeAValue) {
  const std::string data = movieData(500);
  const std::string path = file("f.avi", data);
  const ToolRun dry = run({"set", "-nkm", "T", path});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, path + ": would add a tag: movie \"\" -> \"T\", genre \"\" -> Action\n");
  EXPECT_EQ(readFile(path), data);
  const ToolRun shown = run({"show", "-j", "2", path});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, path + ": no tag\n");
  EXPECT_EQ(run({"-V"}).out, run({"--version"}).out);
  EXPECT_EQ(run({"show", "-h"}).out, run({"show", "--help"}).out);
  EXPECT_EQ(run({"help", "show"}).out, run({"show", "--help"}).out);
}

// An option no command takes, or one the command does not take, is never taken for a file name;
// after "--" every argument is one.
TEST_F(OptionsTest, UnknownOptionsAreUsageErrorsAndDashDashEndsTheOptions) {
  const std::string path = file("f.avi", "data");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"set", "-x", "-m", "T", path}, "unknown option '-x' for this command"},
      {{"set", "-mT", "-nx", path}, "unknown option '-x' for this command"},
      {{"show", "-m", "T", path}, "unknown option '-m' for this command"},
      {{"rename", "-k", "{movie}", path}, "unknown option '-k' for this command"},
      {{"set", path, "-m"}, "option '-m' needs a value"},
      {{"-x"}, "unknown option '-x'"},
  };
  for (const auto& c : cases) {
    const ToolRun result = run(c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err, "velmora-tag: " + std::string(c.message) + "\nTry 'velmora-tag --help'.\n");
  }
  EXPECT_EQ(readFile(path), "data");
#ifndef _WIN32  // names relative to the scratch folder, which only POSIX children can be started in
  const std::string dashed = file("-x.avi", movieData(16));
  const ToolRun named = run({"set", "-m", "T", "--", "-x.avi", "-m"}, [this] {
    if (::chdir(m_dir.path().c_str()) != 0) ::_exit(126);
  });
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.err.find("-m: No such file"), std::string::npos) << named.err;
  EXPECT_EQ(readFile(dashed), movieData(16) + makeTrailer({"T", "", "", "", "000", 0}));
#endif
}

// Each command's help names its own options and no other command's, within 80 columns.
TEST_F(OptionsTest, HelpFitsEightyColumnsAndEachCommandShowsItsOwn) {
  const struct {
    const char* command;
    std::vector<std::string> has;
    std::vector<std::string> hasNot;
  } cases[] = {
      {"show", {"--json", "--csv", "-j, --jobs N"}, {"--movie", "--dry-run", "--lock-wait"}},
      {"set",
       {"-m, --movie TEXT", "at most 32 bytes", "-g, --genre NAME|NUMBER", "-n, --dry-run", "-k, --keep-time",
        "--from-name PATTERN", "Patterns:", "-j, --jobs N"},
       {"--json"}},
      {"remove",
       {"-n, --dry-run", "-k, --keep-time", "--lock-wait", "-j, --jobs N"},
       {"--movie", "--json", "--from-name"}},
      {"import", {"-n, --dry-run", "--lock-wait", "genre_name", "-j, --jobs N"}, {"--movie"}},
      {"rename", {"-n, --dry-run", "Patterns:", "-j, --jobs N"}, {"--keep-time", "--movie", "--lock-wait"}},
      {"genres", {"-h, --help"}, {"--dry-run", "--jobs"}},
  };
  for (const auto& c : cases) {
    const ToolRun help = run({c.command, "--help"});
    EXPECT_EQ(help.status, 0) << c.command;
    EXPECT_EQ(help.out.find("Usage: velmora-tag " + std::string(c.command) + " "), 0u) << help.out;
    for (const std::string& text : c.has) EXPECT_NE(help.out.find(text), std::string::npos) << c.command << ": " << text;
    for (const std::string& text : c.hasNot)
      EXPECT_EQ(help.out.find(text), std::string::npos) << c.command << ": " << text;
  }
  // How names are shown differs by system, and the help says which way this one does it.
#ifdef _WIN32
  const char* names = "Names are printed as they are";
#else
  const char* names = "printed quoted as a shell would take them back";
#endif
  EXPECT_NE(unwrapped(run({"--help"}).out).find(names), std::string::npos);
  EXPECT_NE(unwrapped(run({"show", "--help"}).out).find(names), std::string::npos);
  for (const std::string command : {"--help", "show", "set", "remove", "import", "rename"}) {
    const ToolRun help = command == "--help" ? run({"--help"}) : run({command, "--help"});
    for (const std::string& line : linesOf(help.out)) EXPECT_LE(line.size(), 80u) << command << ": " << line;
  }
}

// As coreutils do: the write into a pipe nobody reads ends the program by its signal, which a
// shell shows as status 141.
TEST_F(OptionsTest, OutputIntoAClosedPipeEndsByThePipesSignal) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no SIGPIPE";
#else
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int ends[2];
    if (::pipe(ends) != 0) ::_exit(126);
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
    std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a command
    ::execl(VELMORA_TAG_BINARY, VELMORA_TAG_BINARY, "genres", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
#endif
}

// A long option may be cut to any start that no other option of the command shares; one that
// several share is a usage error naming them, and nothing is written.
TEST_F(OptionsTest, UniquePrefixesStandForTheirOptionsAndAmbiguousOnesNameTheCandidates) {
  const std::string path = file("f.avi", movieData(16));
  const ToolRun dry = run({"set", "--dry", "--mo", "T", path});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, path + ": would add a tag: movie \"\" -> \"T\", genre \"\" -> Action\n");
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"show", "--j", path}, "option '--j' is ambiguous; possibilities: '--json' '--jobs'"},
      {{"set", "--co", "x", path}, ""},  // comment: code-page is not set's
      {{"show", "--co", "1252", path}, ""},
      {{"show", "--c", path}, "option '--c' is ambiguous; possibilities: '--csv' '--code-page'"},
      {{"set", "--dry-runs", "-m", "x", path}, "unknown option '--dry-runs' for this command"},
      {{"rename", "--dry=x", "{movie}", path}, "option '--dry-run' takes no value"},
  };
  for (const auto& c : cases) {
    const ToolRun result = run(c.args);
    EXPECT_EQ(result.status, *c.error ? 2 : 0) << c.args[1] << result.err;
    if (*c.error) {
      EXPECT_EQ(result.err, std::string("velmora-tag: ") + c.error + "\nTry 'velmora-tag --help'.\n") << c.args[1];
    }
  }
  EXPECT_EQ(readFile(path).size(), 16u + 128u);  // only --co's comment was written
}

// -q leaves only the errors on standard error.
TEST_F(OptionsTest, QuietWritersSayOnlyWhatFailed) {
  const std::string plain = file("plain.avi", movieData(10));
  const std::string missing = m_dir.path("missing.avi");
  const ToolRun loud = run({"remove", plain, missing});
  EXPECT_EQ(loud.err, "velmora-tag: " + plain + ": has no tag; left as it is\nvelmora-tag: " + missing +
                          ": No such file or directory\n");
  for (const char* quiet : {"-q", "--quiet"}) {
    const ToolRun result = run({"remove", quiet, plain, missing});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velmora-tag: " + missing + ": No such file or directory\n") << quiet;
  }
}

// show -f prints bare values for scripts: one line per file, tab-separated, with the file's name
// first when there are several files; a file without a tag has empty fields.
TEST_F(OptionsTest, ShowFieldPrintsOnlyTheValuesAskedFor) {
  makeFolder(m_dir.path("lib"));
  const std::string a = file("lib/a.avi", movieData(10) + makeTrailer({"Night\tRun", "Ann", "1999", "", "010", 2}));
  const std::string b = file("lib/b.avi", movieData(10) + makeTrailer({"Dawn", "", "", "", "00-", 0}));
  const std::string plain = file("lib/c.avi", movieData(16));
  EXPECT_EQ(run({"show", "-f", "movie", a}).out, "Night?Run\n");
  EXPECT_EQ(run({"show", "--field=genre,genre_name,rating_name", a}).out, "10\tDrama\tPG\n");
  EXPECT_EQ(run({"show", "-f", "genre,genre_name", b}).out, "00-\tAction\n");
  EXPECT_EQ(run({"show", "-f", "tagged", "-f", "year", plain}).out, "false\t\n");
  EXPECT_EQ(run({"show", "-f", "movie,year", a, b}).out, a + "\tNight?Run\t1999\n" + b + "\tDawn\t\n");
  EXPECT_EQ(run({"show", "-j", "1", "-f", "movie", m_dir.path("lib")}).out,
            a + "\tNight?Run\n" + b + "\tDawn\n" + plain + "\t\n");
  const ToolRun bad = run({"show", "-f", "movie,title", a});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--field takes path, tagged, movie,"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("not 'title'"), std::string::npos) << bad.err;
}
