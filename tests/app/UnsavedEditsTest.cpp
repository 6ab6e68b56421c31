// Edits not yet saved are never dropped without asking: a selection that loads another file,
// Load Tag, Esc and the close box first ask whether to save them.
#include "EditorFixture.h"
#include "Resource.h"

namespace velmora::test {
namespace {

enum class Leave { SelectAnotherFile, LoadTag, Escape, CloseBox };

const char* nameOf(Leave leave) {
  switch (leave) {
    case Leave::SelectAnotherFile: return "select another file";
    case Leave::LoadTag: return "Load Tag";
    case Leave::Escape: return "Esc";
    case Leave::CloseBox: return "close box";
  }
  return "";
}

class UnsavedEditsTest : public EditorFixture {
protected:
  void leave(Leave how) {
    switch (how) {
      case Leave::SelectAnotherFile: return clickItem(desktopEntry({kPlainFile}));
      case Leave::LoadTag: return click(IDC_LOADTAG);
      case Leave::Escape:
        ::SetFocus(control(IDC_MOVIE));
        pressEscape();
        return settle();
      case Leave::CloseBox:
        ::SendMessage(dialog(), WM_CLOSE, 0, 0);
        return settle();
    }
  }

  // Whether the action the user asked for happened.
  bool wentOn(Leave how) const {
    switch (how) {
      case Leave::SelectAnotherFile: return selectedLabel() == kPlainFile && text(IDC_MOVIE).empty();
      case Leave::LoadTag: return text(IDC_MOVIE) == movieInFile();
      case Leave::Escape:
      case Leave::CloseBox: return dialogEnded(dialog());
    }
    return false;
  }

  static std::string movieInFile() {
    const std::string movie = trailerOf(kTaggedFile).substr(0, 32);
    return movie.substr(0, movie.find('\0'));
  }
};

TEST_F(UnsavedEditsTest, EachWayOfLeavingAsksAndFollowsTheAnswer) {
  struct Answer {
    int id;
    bool saved;
    bool goesOn;
  };
  constexpr Answer kAnswers[] = {{IDYES, true, true}, {IDNO, false, true}, {IDCANCEL, false, false}};
  for (Leave how : {Leave::SelectAnotherFile, Leave::LoadTag, Leave::Escape, Leave::CloseBox}) {
    for (const Answer& answer : kAnswers) {
      SCOPED_TRACE(std::string(nameOf(how)) + ", answer " + std::to_string(answer.id));
      TearDown();
      SetUp();
      selectDesktopEntry(kTaggedFile);
      replaceText(IDC_MOVIE, "Edited");
      const auto question = answeringMessages([&] { leave(how); }, answer.id);
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->text, "Save changes to tagged.avi?");
      EXPECT_EQ(question->caption, "Velmora");
      EXPECT_EQ(movieInFile(), answer.saved ? "Edited" : taggedFields().movie);
      EXPECT_EQ(wentOn(how), answer.goesOn);
      if (answer.goesOn) continue;
      // Cancel keeps the form, and the selection of the file it shows.
      EXPECT_EQ(text(IDC_MOVIE), "Edited");
      EXPECT_EQ(selectedLabel(), kTaggedFile);
      EXPECT_FALSE(dialogEnded(dialog()));
    }
  }
}

// What was last loaded or saved is no unsaved edit: nothing is asked.
TEST_F(UnsavedEditsTest, NothingIsAskedWithoutUnsavedEdits) {
  const std::function<void()> steps[] = {
      [&] { selectDesktopEntry(kTaggedFile); },
      [&] { selectDesktopEntry(kPlainFile); },
      [&] { replaceText(IDC_COMMENT, "kept"); },
      [&] { click(IDC_SAVETAG); },
      [&] { selectDesktopEntry(kTaggedFile); },
      [&] { click(IDC_LOADTAG); },
      // An edit taken back is no edit.
      [&] { replaceText(IDC_AUTHOR, "someone"); },
      [&] { replaceText(IDC_AUTHOR, taggedFields().author); },
      [&] { leave(Leave::Escape); },
  };
  for (std::size_t step = 0; step < std::size(steps); ++step)
    EXPECT_EQ(answeringMessages(steps[step], IDCANCEL), nullptr) << "step " << step;
  EXPECT_TRUE(dialogEnded(dialog()));
}

// Clear Fields is an edit, even of a form with nothing to clear: leaving asks, and Yes writes the
// cleared form.
TEST_F(UnsavedEditsTest, ClearedFieldsAreAnEditThatYesWrites) {
  for (const char* file : {kTaggedFile, kPlainFile}) {
    for (Leave how : {Leave::SelectAnotherFile, Leave::LoadTag, Leave::Escape, Leave::CloseBox}) {
      if (how == Leave::SelectAnotherFile && file == kPlainFile) continue;  // that is the other file
      SCOPED_TRACE(std::string(file) + ", " + nameOf(how));
      TearDown();
      SetUp();
      selectDesktopEntry(file);
      click(IDC_CLEARFIELDS);
      const auto question = answeringMessages([&] { leave(how); }, IDYES);
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->text, std::string("Save changes to ") + file + "?");
      EXPECT_EQ(trailerOf(file), makeTrailer({"", "", "", "", "000", 0}));
    }
  }
}

// A list changed is an edit too; a Yes whose save fails does not go on.
TEST_F(UnsavedEditsTest, AFailedSaveAfterYesKeepsTheForm) {
  selectDesktopEntry(kLockedFile);
  choose(IDC_GENRE, 7);
  const auto message = answeringMessages([&] { clickItem(desktopEntry({kPlainFile})); }, IDYES);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "File is read only");
  EXPECT_EQ(selectedLabel(), kLockedFile);
  EXPECT_EQ(text(IDC_GENRE), "Comedy");
}

}  // namespace
}  // namespace velmora::test
