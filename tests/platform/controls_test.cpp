// The controls of a dialog through their messages: combo boxes, edit limits in bytes, exact bytes
// of unedited text, push buttons, check boxes and statics.
#include "ServicesTestSupport.h"
#include "UnderWine.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace services_test;

namespace {

class ControlsTest : public ::testing::Test {
protected:
  HWND item(int id) const { return m_dialog.item(id); }
  LRESULT send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return m_dialog.send(id, message, wParam, lParam);
  }
  // Emptying the list first makes the indexes start at 0 in the order given.
  void fillCombo(std::initializer_list<const char*> entries) const {
    send(kCombo, CB_RESETCONTENT);
    for (const char* entry : entries) send(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  // The reported length leaves out the terminating zero, which CB_GETLBTEXT writes as well. It
  // lands on the string's own terminator. The index must name an existing entry, because CB_ERR
  // would otherwise be taken as a length.
  std::string entryText(int index) const {
    std::string text(static_cast<std::size_t>(send(kCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index))), '\0');
    send(kCombo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
  }

  // Declared before the dialog, so it is constructed first and destroyed last, and the recorder is
  // there for as long as the dialog is.
  RecordingDialog m_recording;
  ShownTestDialog m_dialog;
};

}  // namespace

TEST_F(ControlsTest, ComboEntriesKeepInsertionOrderAndStartUnselected) {
  fillCombo({"Unrated", "G", "PG"});
  // The result is the index of the new entry. "A first" would sort to the front, but lands at 3,
  // behind the three already there.
  EXPECT_EQ(send(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A first")), 3);
  EXPECT_EQ(send(kCombo, CB_GETCOUNT), 4);
  EXPECT_EQ(entryText(0), "Unrated");
  EXPECT_EQ(entryText(3), "A first");
  EXPECT_EQ(send(kCombo, CB_GETLBTEXTLEN, 4), CB_ERR);
  EXPECT_EQ(send(kCombo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(windowText(item(kCombo)), "");
  send(kCombo, CB_RESETCONTENT);
  EXPECT_EQ(send(kCombo, CB_GETCOUNT), 0);
}

TEST_F(ControlsTest, ComboSelectionInsideAndOutsideTheList) {
  fillCombo({"Unrated", "G", "PG"});
  // An index of -1 clears the selection on purpose and still returns CB_ERR, the same result as an
  // index past the end. A valid choice comes before each of these cases, so there is a selection
  // to lose.
  struct Case {
    WPARAM index;
    LRESULT result;
    const char* shown;
  } cases[] = {{1, 1, "G"}, {3, CB_ERR, ""}, {2, 2, "PG"}, {static_cast<WPARAM>(-1), CB_ERR, ""}, {0, 0, "Unrated"},
               {22, CB_ERR, ""}};
  const bool wine = velmora::test::runningUnderWine();
  // Stays true only if each index past the end left an existing selection as it was. Outside Wine
  // nothing changes it.
  bool wineKeptTheSelection = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // As an unsigned WPARAM, -1 is the largest value and would pass the test for 3 and above, so
    // it is ruled out first.
    const bool pastTheEnd = c.index != static_cast<WPARAM>(-1) && c.index >= 3;
    if (wine && pastTheEnd) {
      const LRESULT before = send(kCombo, CB_GETCURSEL);
      send(kCombo, CB_SETCURSEL, c.index);
      wineKeptTheSelection = wineKeptTheSelection && before != CB_ERR && send(kCombo, CB_GETCURSEL) == before;
      continue;
    }
    EXPECT_EQ(send(kCombo, CB_SETCURSEL, c.index), c.result);
    EXPECT_EQ(send(kCombo, CB_GETCURSEL), c.result);
    EXPECT_EQ(windowText(item(kCombo)), c.shown);
  }
  VELMORA_WINE_DIFFERS(wineKeptTheSelection,
                       "CB_SETCURSEL with an index past the end keeps the old selection; Windows removes it");
}

TEST_F(ControlsTest, TypedComboTextClearsTheSelectionAndNeverBecomesAnEntry) {
  fillCombo({"Action", "Drama"});
  send(kCombo, CB_SETCURSEL, 1);
  SetFocus(item(kCombo));
  // Clears the text shown for the chosen entry, so that what is typed stands alone.
  SetWindowTextA(item(kCombo), "");
  typeText("sci");
  EXPECT_EQ(windowText(item(kCombo)), "sci");
  EXPECT_EQ(send(kCombo, CB_GETCURSEL), CB_ERR);
  // Return in the combo box arrives at the dialog as an IDOK command, and the typed text is not
  // added to the list.
  pressKey(VK_RETURN);
  settle();
  EXPECT_EQ(send(kCombo, CB_GETCOUNT), 2);
  EXPECT_EQ(send(kCombo, CB_GETCURSEL), CB_ERR);
  ASSERT_FALSE(m_recording.commands.empty());
  EXPECT_EQ(m_recording.commands.back().id, IDOK);
  // The edit notifications came before the IDOK command, so the whole record is searched and not
  // just its last entry.
  bool editChanged = false;
  for (const Command& command : m_recording.commands) editChanged |= command.id == kCombo && command.code == CBN_EDITCHANGE;
  EXPECT_TRUE(editChanged);
}

TEST_F(ControlsTest, EditLimitCountsBytesOfTypedText) {
  send(kEdit, EM_LIMITTEXT, 4);
  EXPECT_EQ(send(kEdit, EM_GETLIMITTEXT), 4);
  SetFocus(item(kEdit));
  typeText("abcdef");
  EXPECT_EQ(windowText(item(kEdit)), "abcd");
  // Zero does not forbid typing but brings back the large default limit, so "ef" is now added to
  // the "abcd" kept earlier.
  send(kEdit, EM_LIMITTEXT, 0);
  EXPECT_GT(send(kEdit, EM_GETLIMITTEXT), 30000);
  typeText("ef");
  EXPECT_EQ(windowText(item(kEdit)), "abcdef");
}

// SetWindowText is not held to the limit, as on Windows; only typing and pasting are.
TEST_F(ControlsTest, UneditedTextReadsBackItsExactBytes) {
  const std::string notUtf8 = "Caf\xe9 \xff\xfe end";
  send(kEdit, EM_LIMITTEXT, 4);
  ASSERT_TRUE(SetWindowTextA(item(kEdit), notUtf8.c_str()));
  EXPECT_EQ(GetWindowTextLengthA(item(kEdit)), static_cast<int>(notUtf8.size()));
  EXPECT_EQ(windowText(item(kEdit)), notUtf8);
  // Room for four bytes and the terminating zero: the copy is cut after the é, and the returned
  // count leaves out the zero.
  char small[5];
  EXPECT_EQ(GetWindowTextA(item(kEdit), small, sizeof small), 4);
  EXPECT_STREQ(small, "Caf\xe9");

  send(kEdit, EM_LIMITTEXT, 100);
  SetFocus(item(kEdit));
  pressKey(VK_END);
  typeText("s");
  EXPECT_EQ(windowText(item(kEdit)), notUtf8 + "s");  // bytes of the code page it was read in
}

TEST_F(ControlsTest, EditChangeGoesToTheDialog) {
  SetFocus(item(kEdit));
  typeText("x");
  ASSERT_FALSE(m_recording.commands.empty());
  const Command& last = m_recording.commands.back();
  EXPECT_EQ(last.id, kEdit);
  EXPECT_EQ(last.code, EN_CHANGE);
  EXPECT_EQ(last.control, item(kEdit));
}

TEST_F(ControlsTest, PushButtonBySpaceAndByMnemonic) {
  SetFocus(item(kSave));
  pressKey(VK_SPACE);
  SetFocus(item(kEdit));
  // The focus is in the edit field, so the button is reached by its mnemonic alone. The command
  // looks the same as the one from the space bar: same id, code and control.
  pressWith(VK_MENU, 'S');  // "&Save"
  ASSERT_EQ(m_recording.commands.size(), 2u);
  for (const Command& command : m_recording.commands) {
    EXPECT_EQ(command.id, kSave);
    EXPECT_EQ(command.code, BN_CLICKED);
    EXPECT_EQ(command.control, item(kSave));
  }
  EXPECT_EQ(windowText(item(kEdit)), "");  // the mnemonic typed nothing
}

TEST_F(ControlsTest, CheckBoxChangesOnlyThroughSetCheck) {
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_UNCHECKED);
  SetFocus(item(kCheck));
  // The key press reports a click but leaves the mark alone; the dialog has to set it with
  // BM_SETCHECK.
  pressKey(VK_SPACE);
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_UNCHECKED);
  ASSERT_EQ(m_recording.commands.size(), 1u);
  EXPECT_EQ(m_recording.commands[0].id, kCheck);
  send(kCheck, BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(m_recording.commands.size(), 1u);  // setting the check is no click
}

TEST_F(ControlsTest, EnableAndShowState) {
  EXPECT_TRUE(IsWindowEnabled(item(kCheck)));
  // EnableWindow returns whether the window was disabled before the call, not whether it
  // succeeded: FALSE here, and TRUE when it is enabled again below.
  EXPECT_FALSE(EnableWindow(item(kCheck), FALSE));
  EXPECT_FALSE(IsWindowEnabled(item(kCheck)));
  EXPECT_TRUE(EnableWindow(item(kCheck), TRUE));
  EXPECT_TRUE(IsWindowVisible(item(kText)));
  ShowWindow(item(kText), SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(item(kText)));
  EXPECT_EQ(windowText(item(kText)), "A && B");  // the text as set; && shows one &
}

TEST(SystemMetrics, IconSizesScreenAndColours) {
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), 16);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  // A COLORREF holds red, green and blue in its low three bytes, and the top byte must be zero.
  EXPECT_EQ(GetSysColor(COLOR_WINDOW) & 0xFF000000u, 0u);
}
