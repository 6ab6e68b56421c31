// Save Tag writes the fields the user changed and keeps the others as the file holds them at the
// save, whatever another program wrote there since the load; typed list text is read by its name.
#include "EditorFixture.h"
#include "Resource.h"

#include <utility>

namespace velmora::test {
namespace {

// Trailer positions, written out independently of the program's layout table.
std::string fieldOf(const std::string& trailer, std::size_t offset, std::size_t width) {
  const std::string field = trailer.substr(offset, width);
  return field.substr(0, field.find('\0'));
}
std::string movieOf(const std::string& trailer) { return fieldOf(trailer, 0, 32); }
std::string authorOf(const std::string& trailer) { return fieldOf(trailer, 32, 28); }
std::string genreOf(const std::string& trailer) { return trailer.substr(112, 3); }
int ratingOf(const std::string& trailer) { return static_cast<signed char>(trailer[115]); }

class MergedSaveTest : public EditorFixture {
protected:
  // Another program rewrites the tag of tagged.avi while the editor shows the old one.
  static void otherProgramWrites(const TrailerFields& fields) {
    writeFile(desktopFile(kTaggedFile), movieData(3000) + makeTrailer(fields));
  }
};

TEST_F(MergedSaveTest, FieldsTheUserLeftAloneKeepWhatAnotherProgramWrote) {
  selectDesktopEntry(kTaggedFile);
  TrailerFields other = taggedFields();
  other.author = "CLI Author";
  other.genre = "099";  // outside the list, as some other writer may store it
  other.rating = 4;
  otherProgramWrites(other);
  replaceText(IDC_MOVIE, "Night Run II");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  const std::string trailer = trailerOf(kTaggedFile);
  EXPECT_EQ(movieOf(trailer), "Night Run II");
  EXPECT_EQ(authorOf(trailer), "CLI Author");
  EXPECT_EQ(genreOf(trailer), "099");
  EXPECT_EQ(ratingOf(trailer), 4);
  // The form then shows the file.
  EXPECT_EQ(text(IDC_AUTHOR), "CLI Author");
  EXPECT_EQ(text(IDC_RATING), "R");
  EXPECT_EQ(text(IDC_GENRE), "");
}

TEST_F(MergedSaveTest, ClearFieldsWritesEveryFieldOverAnotherProgramsChanges) {
  selectDesktopEntry(kTaggedFile);
  click(IDC_CLEARFIELDS);
  TrailerFields other = taggedFields();
  other.author = "CLI Author";
  otherProgramWrites(other);
  click(IDC_SAVETAG);
  const std::string trailer = trailerOf(kTaggedFile);
  EXPECT_EQ(movieOf(trailer), "");
  EXPECT_EQ(authorOf(trailer), "");
  EXPECT_EQ(genreOf(trailer), "000");
  EXPECT_EQ(ratingOf(trailer), 0);
}

// Text typed into a list selects the entry it names in any case; other text keeps the file's bytes.
TEST_F(MergedSaveTest, TypedListTextSelectsTheEntryItNamesOrKeepsTheFilesField) {
  struct Case {
    const char* genreTyped;
    const char* ratingTyped;
    const char* genreBytes;
    int rating;
  };
  const Case cases[] = {
      {"Comedy", "PG-13", "007", 3},
      {"comedy", "nc-17", "007", 5},
      {"SCIFI", "g", "019", 1},
      {"com", "P", "010", 2},  // names no entry: the file's genre and rating stay
      {"", "", "010", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.genreTyped) + " / " + c.ratingTyped);
    TearDown();
    SetUp();
    selectDesktopEntry(kTaggedFile);
    for (const auto& [list, typed] : {std::pair{IDC_GENRE, c.genreTyped}, std::pair{IDC_RATING, c.ratingTyped}}) {
      ::SetWindowText(control(list), "");
      typeInto(list, typed);
      EXPECT_EQ(text(list), typed);
    }
    EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
    const std::string trailer = trailerOf(kTaggedFile);
    EXPECT_EQ(genreOf(trailer), c.genreBytes);
    EXPECT_EQ(ratingOf(trailer), c.rating);
    EXPECT_EQ(movieOf(trailer), taggedFields().movie);
  }
}

// A genre the list does not hold survives an edit of another field.
TEST_F(MergedSaveTest, AGenreOutsideTheListSurvivesAnEditOfAnotherField) {
  writeFile(desktopFile(kPlainFile), movieData(500) + makeTrailer({"Odd", "", "", "", "099", -1}));
  selectDesktopEntry(kPlainFile);
  replaceText(IDC_MOVIE, "Even");
  click(IDC_SAVETAG);
  const std::string trailer = trailerOf(kPlainFile);
  EXPECT_EQ(movieOf(trailer), "Even");
  EXPECT_EQ(genreOf(trailer), "099");
  EXPECT_EQ(ratingOf(trailer), -1);
}

}  // namespace
}  // namespace velmora::test
