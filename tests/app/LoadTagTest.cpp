// Selecting files and folders in the tree, and the Load Tag button.
#include <filesystem>

#include "EditorFixture.h"
#include "Resource.h"

namespace velmora::test {
namespace {

class LoadTagTest : public EditorFixture {
protected:
  void expectTaggedForm() const {
    const TrailerFields fields = taggedFields();
    EXPECT_EQ(text(IDC_MOVIE), fields.movie);
    EXPECT_EQ(text(IDC_AUTHOR), fields.author);
    EXPECT_EQ(text(IDC_YEAR), fields.year);
    EXPECT_EQ(text(IDC_COMMENT), fields.comment);
    EXPECT_EQ(selectionOf(IDC_GENRE), 10);
    EXPECT_EQ(text(IDC_GENRE), "Drama");
    EXPECT_EQ(selectionOf(IDC_RATING), 2);
    EXPECT_EQ(text(IDC_RATING), "PG");
    EXPECT_TRUE(haveTagChecked());
  }

  void expectClearedForm() const {
    for (int edit : {IDC_MOVIE, IDC_AUTHOR, IDC_YEAR, IDC_COMMENT}) EXPECT_EQ(text(edit), "") << edit;
    EXPECT_EQ(text(IDC_GENRE), "Action");
    EXPECT_EQ(text(IDC_RATING), "Unrated");
    EXPECT_FALSE(haveTagChecked());
  }
};

TEST_F(LoadTagTest, SelectingATaggedFileFillsTheFormAndAnUntaggedOneClearsIt) {
  selectDesktopEntry(kTaggedFile);
  expectTaggedForm();
  selectDesktopEntry(kPlainFile);
  expectClearedForm();
  selectDesktopEntry(kTaggedFile);
  expectTaggedForm();
}

// A folder's path has no period: neither the form nor the record's file change.
TEST_F(LoadTagTest, SelectingAFolderWithoutAPeriodChangesNothing) {
  selectDesktopEntry(kTaggedFile);
  replaceText(IDC_COMMENT, "edited, not saved");
  selectDesktopEntry(kFolderName);
  EXPECT_EQ(text(IDC_COMMENT), "edited, not saved");
  EXPECT_EQ(text(IDC_MOVIE), taggedFields().movie);
  EXPECT_TRUE(haveTagChecked());
}

// The button reads the selected file again; the user, asked, chose to drop the edits.
TEST_F(LoadTagTest, LoadTagReadsTheSelectedFileAgain) {
  selectDesktopEntry(kTaggedFile);
  replaceText(IDC_MOVIE, "scratch");
  choose(IDC_GENRE, 3);
  EXPECT_NE(clickExpectingMessage(IDC_LOADTAG, IDNO), nullptr);
  expectTaggedForm();
}

// Only an item that is a file is loaded: a dotted folder, or one below it (a home such as /home/john.doe), never replaces the file loaded.
TEST_F(LoadTagTest, FoldersWithPeriodsInTheirPathsAreNotLoaded) {
  makeFolder(desktopFile("john.doe"));
  makeFolder(desktopFile("john.doe") + kSeparator + "Movies");
  writeFile(desktopFile("john.doe") + kSeparator + "Movies" + kSeparator + "inner.avi",
            movieData(300) + makeTrailer({"Inner", "", "", "", "001", 1}));
  selectDesktopEntry(kTaggedFile);
  for (const std::vector<std::string>& labels :
       {std::vector<std::string>{"john.doe"}, std::vector<std::string>{"john.doe", "Movies"}}) {
    clickItem(desktopEntry(labels));
    EXPECT_EQ(selectedLabel(), labels.back());
    expectTaggedForm();
  }
  clickItem(desktopEntry({"john.doe", "Movies", "inner.avi"}));
  EXPECT_EQ(text(IDC_MOVIE), "Inner");
  // A save goes to the file, never to a folder.
  clickItem(desktopEntry({"john.doe", "Movies"}));
  replaceText(IDC_MOVIE, "Inner cut");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  EXPECT_EQ(trailerOf("john.doe" + std::string(1, kSeparator) + "Movies" + kSeparator + "inner.avi").substr(0, 9),
            "Inner cut");
}

// Every item the tree shows as a file loads, whatever its own name: the form then always belongs
// to the file selected, and a save goes to it.
TEST_F(LoadTagTest, AFileLoadsWhateverItsName) {
  makeFolder(desktopFile("my.folder"));
  writeFile(desktopFile("README"), movieData(200) + makeTrailer({"Readme", "", "", "", "001", 1}));
  writeFile(desktopFile("my.folder") + kSeparator + "inner", movieData(200) + makeTrailer({"Inner", "", "", "", "002", 2}));
  for (const auto& [labels, movie] : {std::pair{std::vector<std::string>{"README"}, "Readme"},
                                      std::pair{std::vector<std::string>{"my.folder", "inner"}, "Inner"}}) {
    SCOPED_TRACE(labels.back());
    selectDesktopEntry(kTaggedFile);
    clickItem(desktopEntry(labels));
    EXPECT_EQ(text(IDC_MOVIE), movie);
    EXPECT_TRUE(haveTagChecked());
  }
  replaceText(IDC_MOVIE, "Inner cut");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  EXPECT_EQ(trailerOf(std::string("my.folder").append(1, kSeparator).append("inner")).substr(0, 9), "Inner cut");
  EXPECT_EQ(trailerOf(kTaggedFile), makeTrailer(taggedFields()));
}

// A rating or genre number outside the lists, as another program may write, selects nothing.
TEST_F(LoadTagTest, NumbersOutsideTheListsLeaveThemWithoutSelection) {
  writeFile(desktopFile(kPlainFile), movieData(500) + makeTrailer({"Odd", "", "", "", "022", -1}));
  selectDesktopEntry(kPlainFile);
  EXPECT_EQ(text(IDC_MOVIE), "Odd");
  EXPECT_EQ(selectionOf(IDC_GENRE), -1);
  EXPECT_EQ(text(IDC_GENRE), "");
  EXPECT_EQ(selectionOf(IDC_RATING), -1);
  EXPECT_EQ(text(IDC_RATING), "");
}

// A path with a period that names nothing readable loads as untagged.
TEST_F(LoadTagTest, AVanishedFileLoadsAsUntagged) {
  selectDesktopEntry(kTaggedFile);
  std::filesystem::remove(desktopFile(kTaggedFile));
  click(IDC_LOADTAG);
  expectClearedForm();
  EXPECT_FALSE(std::filesystem::exists(desktopFile(kTaggedFile)));
}

}  // namespace
}  // namespace velmora::test
