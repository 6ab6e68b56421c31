// CMovieTag against real files in a temporary folder.
#include "MovieTag.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace velmora::test;

namespace {

// Every field is filled and no two are alike, so a field that is lost or read from another's place
// shows up.
const std::string kTagged = makeTrailer({"Fourteen chars", "Some Author", "1987", "foreign comment", "012", 4});

// Each test gets its own folder. m_original holds the bytes of the latest makeFile; a test that
// calls writeFile itself, or saves twice, must update it before the next check.
class MovieTagTest : public ::testing::Test {
protected:
  // Writes a file, and remembers it so a test can check what a write did to it.
  std::string makeFile(const std::string& bytes, const std::string& name = "movie.avi") {
    m_original = bytes;
    const std::string path = m_dir.path(name);
    writeFile(path, bytes);
    return path;
  }

  // Every byte outside the trailer must be the original's, and the trailer must be `trailer`.
  void expectTrailerOnly(const std::string& path, bool wasTagged, const std::string& trailer) {
    // With a 1128-byte original that was tagged, the first 1000 bytes are kept and the new trailer
    // must follow; an untagged original is kept whole.
    const std::string data = m_original.substr(0, m_original.size() - (wasTagged ? 128 : 0));
    EXPECT_EQ(readFile(path), data + trailer);
  }

  void expectUnchanged(const std::string& path) { EXPECT_EQ(readFile(path), m_original); }

  TempFolder m_dir;
  std::string m_original;
};

// The expected values are std::string, so the text is compared and not the pointers.
void expectFields(const CMovieTag& tag, const TrailerFields& f) {
  EXPECT_EQ(tag.GetMovie(), f.movie);
  EXPECT_EQ(tag.GetAuthor(), f.author);
  EXPECT_EQ(tag.GetYear(), f.year);
  EXPECT_EQ(tag.GetComment(), f.comment);
  EXPECT_EQ(tag.GetGenre(), f.genre);
  EXPECT_EQ(tag.GetRating(), f.rating);
}

}  // namespace

// Load returns 0 here for want of a path; a missing file or a folder still gives 1 in the tests
// below.
TEST_F(MovieTagTest, FreshRecordIsEmptyAndNeedsAPath) {
  CMovieTag tag;
  EXPECT_EQ(tag.GetPath(), nullptr);
  EXPECT_EQ(tag.Load(nullptr), 0);
  EXPECT_EQ(tag.Save(nullptr), 0);
  EXPECT_EQ(tag.HasTag(), 0);
  expectFields(tag, {});
}

// The same object loads both files, so values of the first that survive the second Load would be
// caught.
TEST_F(MovieTagTest, LoadsATaggedFileAndClearsOnAnUntaggedOne) {
  const std::string tagged = makeFile(movieData(5000) + kTagged, "tagged.avi");
  const std::string plain = m_dir.path("plain.avi");
  writeFile(plain, movieData(300));
  CMovieTag tag;
  ASSERT_EQ(tag.Load(tagged.c_str()), 1);
  EXPECT_STREQ(tag.GetPath(), tagged.c_str());
  EXPECT_EQ(tag.HasTag(), 1);
  expectFields(tag, {"Fourteen chars", "Some Author", "1987", "foreign comment", "012", 4});
  ASSERT_EQ(tag.Load(plain.c_str()), 1);
  EXPECT_EQ(tag.HasTag(), 0);
  expectFields(tag, {});
}

TEST_F(MovieTagTest, SaveAppendsThenRewritesInPlace) {
  const std::string path = makeFile(movieData(1000));
  CMovieTag tag;
  tag.Load(path.c_str());
  tag.SetMovie("Title");
  tag.SetComment("first");
  tag.SetGenre("007");
  // Stored as the byte 0xFF, which must come back as -1 and not 255.
  tag.SetRating(-1);
  ASSERT_EQ(tag.Save(nullptr), 1);
  expectTrailerOnly(path, false, makeTrailer({"Title", "", "", "first", "007", 0xFF}));
  EXPECT_EQ(tag.HasTag(), 0);  // Save does not reload

  // The first save made the file 1128 bytes long. That becomes the new baseline, so the next check
  // cuts off the first trailer and fails if a second one was appended. HasTag is still 0 at this
  // point, so the save cannot go by it.
  m_original = readFile(path);
  tag.SetComment("second");
  ASSERT_EQ(tag.Save(nullptr), 1);
  expectTrailerOnly(path, true, makeTrailer({"Title", "", "", "second", "007", 0xFF}));

  CMovieTag again;
  again.Load(path.c_str());
  EXPECT_EQ(again.GetRating(), -1);
  EXPECT_STREQ(again.GetComment(), "second");
}

TEST_F(MovieTagTest, ShorterTextLeavesNothingOfTheOlderOneBehind) {
  const std::string path = makeFile(movieData(200) + kTagged);
  CMovieTag tag;
  tag.Load(path.c_str());
  tag.SetMovie("Five!");
  EXPECT_STREQ(tag.GetMovie(), "Five!");
  ASSERT_EQ(tag.Save(nullptr), 1);
  std::string expected = kTagged;
  // 5 characters and 27 zeros fill the 32-byte field. Without the zeros, "een chars" of the older
  // title would stay in the file.
  expected.replace(0, 32, std::string("Five!") + std::string(27, '\0'));
  expectTrailerOnly(path, true, expected);
  CMovieTag again;
  again.Load(path.c_str());
  EXPECT_STREQ(again.GetMovie(), "Five!");
}

// Text longer than its field is cut: 3 of 4 characters for the genre, 32 of 40 for the movie. The
// neighbouring fields are read back to show that nothing spilled over, and a full field must still
// read as a terminated string.
TEST_F(MovieTagTest, SettersNeverPassTheirField) {
  CMovieTag tag;
  tag.SetComment("comment stays");
  tag.SetGenre("00-1");  // what the editor hands over with no genre selected
  EXPECT_STREQ(tag.GetGenre(), "00-");
  EXPECT_STREQ(tag.GetComment(), "comment stays");
  tag.SetMovie(std::string(40, 'x').c_str());
  EXPECT_EQ(std::string(tag.GetMovie()), std::string(32, 'x'));
  EXPECT_STREQ(tag.GetAuthor(), "");
}

TEST_F(MovieTagTest, LoadingItsOwnPathAgainWorks) {
  const std::string path = makeFile(movieData(10) + kTagged);
  CMovieTag tag;
  tag.Load(path.c_str());
  // The argument is the tag's own path, so Load must not clear or overwrite that path before it is
  // done with the argument.
  ASSERT_EQ(tag.Load(tag.GetPath()), 1);
  EXPECT_STREQ(tag.GetPath(), path.c_str());
  EXPECT_EQ(tag.HasTag(), 1);
}

// Carriage returns, line feeds and 0x1A are what text-mode file access on Windows would translate
// or take as the end of the file. A load and save with no change between must give back the same
// bytes.
TEST_F(MovieTagTest, ForeignControlBytesAreReadAndWrittenByteForByte) {
  // "\x1a" "1" is split because a hex escape takes in every hex digit that follows, and would
  // swallow the 1.
  const std::string foreign = makeTrailer({"a\nb", "c\r\nd", "\x1a" "1", "x\x1ay\nz\r\n", "0\r\n", 0x1A});
  const std::string path = makeFile(movieData(64) + "\r\n\x1a" + foreign);
  CMovieTag tag;
  tag.Load(path.c_str());
  ASSERT_EQ(tag.HasTag(), 1);
  expectFields(tag, {"a\nb", "c\r\nd", "\x1a" "1", "x\x1ay\nz\r\n", "0\r\n", 0x1A});
  ASSERT_EQ(tag.Save(nullptr), 1);
  expectUnchanged(path);
}

// With magic set, size must be at least 7, since the test overwrites the last 7 bytes.
struct ShortFile {
  std::size_t size;
  bool magic;
};

// GoogleTest finds this by its name and argument type and uses it to describe the parameter when a
// case fails.
void PrintTo(const ShortFile& c, std::ostream* out) { *out << c.size << (c.magic ? " bytes ending in magic" : " bytes"); }

// MovieTagTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShortFileTest : public MovieTagTest, public ::testing::WithParamInterface<ShortFile> {};

// Files too short for a whole trailer: tagged exactly when they end with the magic, but
// then with nothing to read and nowhere to write.
TEST_P(ShortFileTest, LoadsAndSaves) {
  const ShortFile c = GetParam();
  std::string bytes = movieData(c.size);
  if (c.magic) bytes.replace(c.size - 7, 7, "KELMTAG");
  const std::string path = makeFile(bytes);
  CMovieTag tag;
  // Load must wipe this even where it finds the magic but no whole trailer to read.
  tag.SetMovie("left over");
  ASSERT_EQ(tag.Load(path.c_str()), 1);
  EXPECT_EQ(tag.HasTag(), c.magic);
  expectFields(tag, {});
  tag.SetMovie("New");
  if (c.magic) {
    EXPECT_EQ(tag.Save(nullptr), 0);
    expectUnchanged(path);
  } else {
    // The trailer goes after the existing bytes, however few: a 100-byte file becomes 228 bytes,
    // an empty one 128.
    EXPECT_EQ(tag.Save(nullptr), 1);
    expectTrailerOnly(path, false, makeTrailer({"New", "", "", "", "", 0}));
  }
}

// The sizes lie around the two limits: 7 bytes for the magic and 128 for a whole trailer.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortFileTest,
                         ::testing::Values(ShortFile{0, false}, ShortFile{6, false}, ShortFile{7, false},
                                           ShortFile{7, true}, ShortFile{100, false}, ShortFile{100, true},
                                           ShortFile{127, false}, ShortFile{127, true}),
                         [](const ::testing::TestParamInfo<ShortFile>& test) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ, as in 7Plain and 7WithMagic.
                           return std::to_string(test.param.size) + (test.param.magic ? "WithMagic" : "Plain");
                         });

// The file is one byte shorter than the magic, so a check that looks 7 bytes back from the end has
// to cope with a shorter file.
TEST_F(MovieTagTest, SixBytesOfMagicAreNotATag) {
  const std::string path = makeFile("ELMTAG");
  CMovieTag tag;
  tag.Load(path.c_str());
  EXPECT_EQ(tag.HasTag(), 0);
}

// The trailer starts at offset 0 with no movie data before it. The save must overwrite it there;
// appending would give 256 bytes.
TEST_F(MovieTagTest, ExactlyOneTrailerIsTagged) {
  const std::string path = makeFile(kTagged);
  CMovieTag tag;
  tag.Load(path.c_str());
  EXPECT_EQ(tag.HasTag(), 1);
  EXPECT_STREQ(tag.GetAuthor(), "Some Author");
  tag.SetAuthor("Other");
  ASSERT_EQ(tag.Save(nullptr), 1);
  EXPECT_EQ(fileSize(path), 128);
}

// Load accepts the path and clears the year set before it, but Save must open the file without
// creating it.
TEST_F(MovieTagTest, MissingFileIsUntaggedAndNeverCreated) {
  const std::string path = m_dir.path("missing.avi");
  CMovieTag tag;
  tag.SetYear("2000");
  ASSERT_EQ(tag.Load(path.c_str()), 1);
  EXPECT_EQ(tag.HasTag(), 0);
  EXPECT_STREQ(tag.GetYear(), "");
  EXPECT_EQ(tag.Save(nullptr), 0);
  EXPECT_FALSE(exists(path));
}

// The tag still holds the path and fields from Load, which must not be enough for Save to make a
// new file.
TEST_F(MovieTagTest, FileRemovedBetweenLoadAndSaveIsNotRecreated) {
  const std::string path = makeFile(movieData(500) + kTagged);
  CMovieTag tag;
  tag.Load(path.c_str());
  ASSERT_EQ(std::remove(path.c_str()), 0);
  tag.SetMovie("late");
  EXPECT_EQ(tag.Save(nullptr), 0);
  EXPECT_FALSE(exists(path));
}

TEST_F(MovieTagTest, FolderIsUntaggedAndCannotBeSaved) {
  CMovieTag tag;
  EXPECT_EQ(tag.Load(m_dir.path().c_str()), 1);
  EXPECT_EQ(tag.HasTag(), 0);
  EXPECT_EQ(tag.Save(nullptr), 0);
}

TEST_F(MovieTagTest, SaveDecidesOnTheFileAsItIsNow) {
  // Loaded untagged, then another program tagged it: the save must overwrite, not append.
  const std::string path = makeFile(movieData(700));
  CMovieTag tag;
  tag.Load(path.c_str());
  writeFile(path, m_original + kTagged);
  // The baseline now includes the other program's trailer, which the check then expects to be
  // replaced whole: its author, year and comment must not be merged into what is saved.
  m_original = readFile(path);
  tag.SetMovie("Mine");
  ASSERT_EQ(tag.Save(nullptr), 1);
  expectTrailerOnly(path, true, makeTrailer({"Mine", "", "", "", "", 0}));
}

// A save that put a new file in place of the old one would turn the link into a regular file.
// lstat looks at the link itself, where stat would follow it to the target.
TEST_F(MovieTagTest, SymbolicLinkStaysALinkAndItsTargetGetsTheTrailer) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows that test runs do not have";
#else
  const std::string target = makeFile(movieData(900), "target.avi");
  const std::string link = m_dir.path("link.avi");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  CMovieTag tag;
  tag.Load(link.c_str());
  tag.SetComment("via link");
  ASSERT_EQ(tag.Save(nullptr), 1);
  struct stat status;
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  expectTrailerOnly(target, false, makeTrailer({"", "", "", "via link", "", 0}));
#endif
}
