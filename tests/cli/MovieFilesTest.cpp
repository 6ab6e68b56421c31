// Writers give a tag only to files that look like movies (or carry one already), so the notes,
// subtitles and pictures beside the movies of a folder never get a binary trailer.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora::test;

namespace {

using MovieFilesTest = ToolFixture;

// Follows the path in each refusal. The first test compares standard error whole, so a change to
// the tool's wording has to be made here too.
constexpr const char* kRefused = ": does not look like a movie; not changed (--any-file writes it anyway)\n";
const std::string kNotes = "Directed by someone.\n", kSubtitles = "1\n00:00:01,000 --> 00:00:02,000\nHi\n";

}  // namespace

TEST_F(MovieFilesTest, SetAndImportRefuseTextFilesAndWriteTheMoviesBesideThem) {
  const std::string notes = file("notes.txt", kNotes), subs = file("movie.srt", kSubtitles);
  const std::string movie = file("movie.avi", movieData(300));
  // A movie's extension over plain text: it is refused like the notes, so the content decides and
  // not the name.
  const std::string namedLikeAMovie = file("fake.mkv", kNotes);
  // The body is the same text as the notes; only the trailer already at its end makes this file
  // writable.
  const std::string tagged = file("tagged.txt", kNotes + makeTrailer({"Old", "", "", "", "", 0}));
  const ToolRun set = run({"set", "-g", "Drama", notes, subs, movie, namedLikeAMovie, tagged});
  // One refused file makes the status 1 but does not stop the run: the tagged file comes last,
  // after a refused one, and is still written.
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "velmora-tag: " + notes + kRefused + "velmora-tag: " + subs + kRefused + "velmora-tag: " +
                         namedLikeAMovie + kRefused);
  EXPECT_EQ(readFile(notes), kNotes);
  EXPECT_EQ(readFile(subs), kSubtitles);
  EXPECT_EQ(readFile(namedLikeAMovie), kNotes);
  EXPECT_EQ(readFile(movie), movieData(300) + makeTrailer({"", "", "", "", "010", 0}));
  // Only the genre field differs from the trailer the file started with; the title Old survives.
  EXPECT_EQ(readFile(tagged), kNotes + makeTrailer({"Old", "", "", "", "010", 0}));

  const ToolRun dry = run({"set", "--dry-run", "-m", "X", notes});
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(dry.err, "velmora-tag: " + notes + kRefused);
  const std::string records = file("r.jsonl", "{\"path\":\"" + inJson(subs) + "\",\"movie\":\"X\"}\n");
  const ToolRun import = run({"import", records});
  EXPECT_EQ(import.status, 1);
  EXPECT_NE(import.err.find(subs + kRefused), std::string::npos) << import.err;
  EXPECT_EQ(readFile(subs), kSubtitles);

  // The notes file refused above, now accepted: its text stays in front and the trailer is
  // appended.
  const ToolRun forced = run({"set", "--any-file", "-m", "X", notes});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(readFile(notes), kNotes + makeTrailer({"X", "", "", "", "000", 0}));
}

TEST_F(MovieFilesTest, AWalkListsMoviesAndTaggedFilesAndNamedFilesAreAlwaysShown) {
  makeFolder(m_dir.path("lib"));
  const std::string movie = file("lib/a.avi", movieData(40)), notes = file("lib/b.nfo", kNotes);
  const std::string tagged = file("lib/c.txt", kNotes + makeTrailer({"C", "", "", "", "", 0}));
  // An empty file has nothing to recognise a movie by, so the walk leaves it out despite its
  // extension; --any-file or naming it brings it back.
  const std::string empty = file("lib/d.avi", "");
  const ToolRun walked = run({"show", m_dir.path("lib")});
  EXPECT_EQ(walked.status, 0);
  const std::string cTag = tagged + "\n  Movie:   C\n  Author:\n  Year:\n  Genre:   none (the field is empty)\n"
                                    "  Rating:  0 (Unrated)\n  Comment:\n";
  // The listing is compared as one string, so the walk has to report a.avi before c.txt whatever
  // order the folder yields them in.
  EXPECT_EQ(walked.out, movie + ": no tag\n" + cTag);
  EXPECT_EQ(walked.err, "");
  const ToolRun everything = run({"show", "--any-file", m_dir.path("lib")});
  EXPECT_EQ(everything.out, movie + ": no tag\n" + notes + ": no tag\n" + cTag + empty + ": no tag\n");
  const ToolRun named = run({"show", notes, empty});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, notes + ": no tag\n" + empty + ": no tag\n");
}
