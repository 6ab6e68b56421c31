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

// The button reads the selected file again, discarding edits of the form.
TEST_F(LoadTagTest, LoadTagReadsTheSelectedFileAgain) {
  selectDesktopEntry(kTaggedFile);
  replaceText(IDC_MOVIE, "scratch");
  choose(IDC_GENRE, 3);
  click(IDC_LOADTAG);
  expectTaggedForm();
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
