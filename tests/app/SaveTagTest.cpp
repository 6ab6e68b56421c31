// Save Tag and Clear Fields: what reaches the file, which file, and what the user is told.
#include <filesystem>
#include <string>

#include "EditorFixture.h"
#include "Resource.h"

#ifndef _WIN32
#include <sys/xattr.h>
#endif

namespace velmora::test {
namespace {

// Trailer positions, written out independently of the program's layout table.
std::string movieOf(const std::string& trailer) { return trailer.substr(0, 32); }
std::string commentOf(const std::string& trailer) { return trailer.substr(64, 48); }
std::string genreOf(const std::string& trailer) { return trailer.substr(112, 3); }
unsigned char ratingOf(const std::string& trailer) { return static_cast<unsigned char>(trailer[115]); }

std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), '\0'); }

using SaveTagTest = EditorFixture;

TEST_F(SaveTagTest, ListPositionsReachTheFileAsGenreDigitsAndRatingByte) {
  struct Case {
    int genre;
    int rating;
    const char* genreBytes;
    unsigned char ratingByte;
  };
  const Case cases[] = {
      {3, 0, "003", 0x00},
      {10, 5, "010", 0x05},
      {21, 1, "021", 0x01},
      {0, -1, "000", 0x01},  // no rating selected: the file's rating stays
      {-1, 2, "000", 0x02},  // no genre selected: the file's digits stay
  };
  selectDesktopEntry(kTaggedFile);
  for (const Case& c : cases) {
    choose(IDC_GENRE, c.genre);
    choose(IDC_RATING, c.rating);
    EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
    const std::string trailer = trailerOf(kTaggedFile);
    EXPECT_EQ(genreOf(trailer), c.genreBytes) << "genre " << c.genre;
    EXPECT_EQ(ratingOf(trailer), c.ratingByte) << "rating " << c.rating;
    EXPECT_EQ(trailer.substr(121), "KELMTAG");
  }
  EXPECT_EQ(readFile(desktopFile(kTaggedFile)).size(), 3000u + 128u);
}

TEST_F(SaveTagTest, EditedTextsReplaceTheTrailerInPlace) {
  const std::string before = readFile(desktopFile(kTaggedFile));
  selectDesktopEntry(kTaggedFile);
  replaceText(IDC_COMMENT, "Seen twice");
  replaceText(IDC_MOVIE, "Night");
  click(IDC_SAVETAG);
  const std::string after = readFile(desktopFile(kTaggedFile));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 3000), before.substr(0, 3000));
  // An edited text is followed by zeros: nothing of the longer one it replaced stays in the file.
  EXPECT_EQ(movieOf(trailerOf(kTaggedFile)), padded("Night", 32));
  EXPECT_EQ(commentOf(trailerOf(kTaggedFile)), padded("Seen twice", 48));
}

// Read-only: mode 0444 on Linux (refused even for root, who could still write it), the attribute on Windows.
TEST_F(SaveTagTest, AReadOnlyFileIsRefusedAndLeftByteIdentical) {
  const std::string before = readFile(desktopFile(kLockedFile));
  selectDesktopEntry(kLockedFile);
  replaceText(IDC_COMMENT, "must not land");
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "File is read only");
  EXPECT_EQ(message->caption, "Error");
  EXPECT_EQ(readFile(desktopFile(kLockedFile)), before);
  EXPECT_EQ(text(IDC_COMMENT), "must not land");
}

// A field the exchange refuses stops the save before anything is written, as OnOK stops there.
TEST_F(SaveTagTest, AFieldTheExchangeRefusesStopsTheSave) {
  const std::string before = readFile(desktopFile(kTaggedFile));
  selectDesktopEntry(kTaggedFile);
  replaceText(IDC_COMMENT, "edited");
  // Text set by the program is not held to the limit, so the exchange sees it whole.
  ::SetWindowText(control(IDC_MOVIE), std::string(33, 'M').c_str());
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "Please enter no more than 32 bytes.");
  EXPECT_EQ(readFile(desktopFile(kTaggedFile)), before);
  EXPECT_EQ(text(IDC_COMMENT), "edited");
}

// A tag written in the Western code page: the field left alone keeps its bytes, the edited one
// goes back in the code page it was read in.
TEST_F(SaveTagTest, Windows1252TextKeepsItsEncodingThroughAnEdit) {
  writeFile(desktopFile(kPlainFile), movieData(500) + makeTrailer({"Am\xe9lie", "", "2001", "Caf\xe9", "010", 1}));
  selectDesktopEntry(kPlainFile);
#ifdef _WIN32
  EXPECT_EQ(text(IDC_MOVIE), "Am\xc3\xa9lie");  // the window's narrow text is UTF-8, the manifest's code page
#else
  EXPECT_EQ(text(IDC_MOVIE), "Am\xe9lie");  // our services give back the bytes they were set with
#endif
  typeInto(IDC_COMMENT, "Un ");  // new text shows its start: typing goes in front
  click(IDC_SAVETAG);
  const std::string trailer = trailerOf(kPlainFile);
  EXPECT_EQ(movieOf(trailer), padded("Am\xe9lie", 32));
  EXPECT_EQ(commentOf(trailer), padded("Un Caf\xe9", 48));
}

// A tag an older version wrote on a Russian or a Japanese system shows in the code page of the
// user's locale. An edited field goes back in it when the new text fits, else in UTF-8; the field
// left alone keeps its bytes.
TEST_F(SaveTagTest, LegacyTextShowsInTheLocalesCodePageAndAnEditGoesBackInItWhenItFits) {
  struct Case {
    const char* locale;
    unsigned codePage;
    std::string movie, movieShown, comment, typed, commentSaved;
  };
  const std::string film = "\xd4\xe8\xeb\xfc\xec", filmShown = "\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd0\xbc";  // Фильм
  const std::string dream = "\xf1\xee\xed", dreamUtf8 = "\xd1\x81\xd0\xbe\xd0\xbd";                          // сон
  const Case cases[] = {
      {"ru_RU.UTF-8", 1251, film, filmShown, dream, "2 ", "2 " + dream},
      {"ru_RU.UTF-8", 1251, film, filmShown, dream, "\xd0\xb8 ", "\xe8 " + dream},        // и is in 1251
      {"ru_RU.UTF-8", 1251, film, filmShown, dream, "caf\xc3\xa9 ", "caf\xc3\xa9 " + dreamUtf8},  // é is not
      // Double-byte, with 0x5C trail bytes: ソ表 and ト, then 表 typed in front.
      {"ja_JP.UTF-8", 932, "\x83\x5c\x95\x5c", "\xe3\x82\xbd\xe8\xa1\xa8", "\x83\x67", "\xe8\xa1\xa8", "\x95\x5c\x83\x67"},
  };
  int ran = 0;
  for (const Case& c : cases) {
    const TestLocale locale(c.locale, c.codePage);
    if (!locale.active()) continue;
    ++ran;
    writeFile(desktopFile(kPlainFile), movieData(500) + makeTrailer({c.movie, "", "2001", c.comment, "010", 1}));
    selectDesktopEntry(kTaggedFile);
    selectDesktopEntry(kPlainFile);
    EXPECT_EQ(shownText(IDC_MOVIE), c.movieShown) << c.codePage << " " << c.typed;
    typeInto(IDC_COMMENT, c.typed);  // new text shows its start: typing goes in front
    click(IDC_SAVETAG);
    const std::string trailer = trailerOf(kPlainFile);
    EXPECT_EQ(movieOf(trailer), padded(c.movie, 32)) << c.codePage << " " << c.typed;
    EXPECT_EQ(commentOf(trailer), padded(c.commentSaved, 48)) << c.codePage << " " << c.typed;
  }
  if (ran == 0) GTEST_SKIP() << "needs a Russian or Japanese user locale: run with LC_ALL=ru_RU.UTF-8 under Wine";
}

TEST_F(SaveTagTest, ClearFieldsThenSaveWritesEmptyTextsGenreZeroAndRatingZero) {
  selectDesktopEntry(kTaggedFile);
  choose(IDC_RATING, 4);
  click(IDC_CLEARFIELDS);
  for (int edit : {IDC_MOVIE, IDC_AUTHOR, IDC_YEAR, IDC_COMMENT}) EXPECT_EQ(text(edit), "") << edit;
  EXPECT_EQ(text(IDC_GENRE), "Action");
  EXPECT_EQ(text(IDC_RATING), "Unrated");
  EXPECT_TRUE(haveTagChecked());  // the record and the flag are not touched

  click(IDC_SAVETAG);
  const std::string trailer = trailerOf(kTaggedFile);
  for (std::size_t offset : {0u, 32u, 60u, 64u}) EXPECT_EQ(trailer[offset], '\0') << "field at " << offset;
  EXPECT_EQ(genreOf(trailer), "000");
  EXPECT_EQ(ratingOf(trailer), 0);
}

// Saving targets the file last loaded, not the folder selected since.
TEST_F(SaveTagTest, ASaveAfterSelectingAFolderGoesToTheFileLastLoaded) {
  selectDesktopEntry(kPlainFile);
  selectDesktopEntry(kTaggedFile);
  selectDesktopEntry(kFolderName);
  replaceText(IDC_COMMENT, "to the last file");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  EXPECT_EQ(commentOf(trailerOf(kTaggedFile)), padded("to the last file", 48));
  EXPECT_EQ(readFile(desktopFile(kPlainFile)).size(), 2000u);
  EXPECT_TRUE(std::filesystem::is_empty(desktopFile(kFolderName)));
}

// After a save the form shows what the file holds, "Have Tag" included.
TEST_F(SaveTagTest, TaggingAFileShowsItsNewTag) {
  selectDesktopEntry(kPlainFile);
  replaceText(IDC_MOVIE, "Fresh");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  EXPECT_EQ(readFile(desktopFile(kPlainFile)).size(), 2000u + 128u);
  EXPECT_EQ(movieOf(trailerOf(kPlainFile)), padded("Fresh", 32));
  EXPECT_EQ(genreOf(trailerOf(kPlainFile)), "000");
  EXPECT_TRUE(haveTagChecked());
  EXPECT_EQ(text(IDC_MOVIE), "Fresh");
  EXPECT_EQ(text(IDC_GENRE), "Action");
}

// A new tag gets the format's three digits for its genre even when the list selects none.
TEST_F(SaveTagTest, ANewTagWithNoGenreSelectedGetsGenreDigits) {
  selectDesktopEntry(kPlainFile);
  replaceText(IDC_MOVIE, "Fresh");
  choose(IDC_GENRE, -1);
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  EXPECT_EQ(genreOf(trailerOf(kPlainFile)), "000");
}

// The record refuses a file whose trailer would start before the file; the user hears of it.
TEST_F(SaveTagTest, AFailedSaveIsReportedWithTheFileName) {
  const std::string before = readFile(desktopFile(kShortFile));
  selectDesktopEntry(kShortFile);
  EXPECT_TRUE(haveTagChecked());
  replaceText(IDC_MOVIE, "Too short");
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->caption, "Error");
  EXPECT_EQ(message->text.rfind("Could not save the tag to " + desktopFile(kShortFile), 0), 0u) << message->text;
  EXPECT_EQ(readFile(desktopFile(kShortFile)), before);
  EXPECT_EQ(text(IDC_MOVIE), "Too short");
}

// A note no killed writer could have left (here one that is no note at all) is the user's to
// look at: the save leaves the file and the note alone and says why.
TEST_F(SaveTagTest, AFileHoldingANoteNoWriterCouldHaveLeftIsNotSavedAndTheUserIsTold) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no notes on files";
#else
  const std::string path = desktopFile(kPlainFile);
  // It ends just past a page boundary, where a half-written tag could lie.
  const std::string before = movieData(4096 - 70) + makeTrailer({"Old", "", "", "", "", 0});
  writeFile(path, before);
  if (::setxattr(path.c_str(), "user.velmora.pending", "not a note", 10, 0) != 0)
    GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
  selectDesktopEntry(kPlainFile);
  replaceText(IDC_MOVIE, "New");
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text.rfind("Could not save the tag to " + path + ": it holds a note of a half-written tag", 0), 0u)
      << message->text;
  EXPECT_EQ(readFile(path), before);
  EXPECT_GE(::getxattr(path.c_str(), "user.velmora.pending", nullptr, 0), 0);
#endif
}

// Opening the file fails: the class library reports it, names the file, and nothing is created.
TEST_F(SaveTagTest, SavingAVanishedFileReportsTheFailedOpen) {
  selectDesktopEntry(kPlainFile);
  std::filesystem::remove(desktopFile(kPlainFile));
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->text.find(desktopFile(kPlainFile)), std::string::npos) << message->text;
  EXPECT_FALSE(std::filesystem::exists(desktopFile(kPlainFile)));
  EXPECT_TRUE(::IsWindow(dialog()));
}

TEST_F(SaveTagTest, SavingBeforeAnyFileIsLoadedReportsTheFailedOpen) {
  replaceText(IDC_MOVIE, "Nowhere");
  const auto message = clickExpectingMessage(IDC_SAVETAG);
  ASSERT_NE(message, nullptr);
  // The system's reason follows; what matters is that no file is named as if it were called "".
  EXPECT_EQ(message->text.rfind("Cannot open a file: no file was named: ", 0), 0u) << message->text;
  EXPECT_TRUE(::IsWindow(dialog()));
  EXPECT_EQ(text(IDC_MOVIE), "Nowhere");
}

}  // namespace
}  // namespace velmora::test
