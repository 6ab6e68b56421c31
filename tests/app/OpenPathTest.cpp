// Starting with a path (velmora FILE, "Open with"): the tree is expanded down to it and its item
// selected as a click would, or the user is told why it cannot be shown.
#include <string>

#include "EditorFixture.h"
#include "Resource.h"
#include "TrailerLayout.h"

namespace velmora::test {
namespace {

class OpenPathTest : public EditorFixture {
protected:
  void openWith(const std::string& path) {
    m_dlg->DestroyWindow();
    settle();
    m_dlg = std::make_unique<CTagEditorDlg>(nullptr);
    m_dlg->SetStartPath(path.c_str());
    ASSERT_TRUE(m_dlg->Create(IDD_VELMORA_DIALOG));
    settle();
  }

  bool selectedIsExpanded() const { return isExpanded(nextItem(TVGN_CARET, nullptr)); }

  bool isExpanded(HTREEITEM item) const {
    TVITEMA request{};
    request.mask = TVIF_STATE;
    request.hItem = item;
    request.stateMask = TVIS_EXPANDED;
    ::SendMessage(control(IDC_TREE), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&request));
    return (request.state & TVIS_EXPANDED) != 0;
  }
};

TEST_F(OpenPathTest, AFileIsSelectedWithItsTagLoadedAndSavesGoToIt) {
  openWith(desktopFile(kTaggedFile));
  EXPECT_EQ(selectedLabel(), kTaggedFile);
  EXPECT_EQ(text(IDC_MOVIE), taggedFields().movie);
  EXPECT_EQ(text(IDC_COMMENT), taggedFields().comment);
  EXPECT_TRUE(haveTagChecked());

  replaceText(IDC_YEAR, "2004");
  EXPECT_EQ(clickExpectingMessage(IDC_SAVETAG), nullptr);
  const TrailerField year = kTrailerLayout[kYearField];
  EXPECT_EQ(trailerOf(kTaggedFile).substr(year.offset, year.width), "2004");
}

TEST_F(OpenPathTest, AFolderIsSelectedAndExpanded) {
  openWith(desktopFile(kFolderName));
  EXPECT_EQ(selectedLabel(), kFolderName);
  EXPECT_TRUE(selectedIsExpanded());
  EXPECT_FALSE(haveTagChecked());
}

// Nothing is selected, the form stays empty and the tree as it was; the message, over the
// window, says the path does not exist.
TEST_F(OpenPathTest, AMissingPathIsNamedInAMessageOverTheWindow) {
  for (const std::string& path : {std::string("nowhere-relative.avi"), desktopFile("missing.avi")}) {
    std::unique_ptr<MessageBoxSeen> message;
    message = answeringMessages([&] { openWith(path); });
    ASSERT_NE(message, nullptr) << path;
    EXPECT_EQ(message->text, "Cannot show " + path + ": it does not exist.");
    EXPECT_EQ(message->caption, "Velmora");
    EXPECT_TRUE(message->ownerVisible);
    EXPECT_EQ(text(IDC_MOVIE), "");
    EXPECT_FALSE(haveTagChecked());
    EXPECT_FALSE(isExpanded(nextItem(TVGN_ROOT, nullptr))) << "Drives";
  }
}

}  // namespace
}  // namespace velmora::test
