// The editor's main window on a scratch folder of the desktop, driven through its real controls.
// EditorFixture.cpp holds what both systems share; EditorFixtureLinux.cpp (our services, Qt) and
// EditorFixtureWindows.cpp (the system's services only) act as the user would on each.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TagEditorDlg.h"
#include "TestFiles.h"
#include "UserInput.h"

namespace velmora::test {

class LocaleVariables;

// What the scratch folder holds in every test; names come in the tree's order (folders first).
inline constexpr const char* kFolderName = "Movies";
inline constexpr const char* kLockedFile = "locked.avi";  // tagged, read-only
inline constexpr const char* kPlainFile = "plain.avi";    // untagged
inline constexpr const char* kShortFile = "short.avi";    // ends with the magic, but shorter than a trailer
inline constexpr const char* kTaggedFile = "tagged.avi";

// The tag of tagged.avi.
TrailerFields taggedFields();

// Text and caption of a message box the editor asked for, and whether the window it came over
// was on screen then.
struct MessageBoxSeen {
  std::string text;
  std::string caption;
  bool ownerVisible = false;  // the box came over its owner, not before it
};

class EditorFixture : public ::testing::Test {
protected:
  // The scratch folder, and on Linux the process's home: set once, before the first window exists.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static std::string desktopFile(const std::string& name);

  HWND dialog() const;
  HWND control(int id) const;

  // Selects the scratch folder's item, expanding it and the items above it as the user would.
  HTREEITEM expandedDesktop();
  // Selects the scratch folder's entry with this label as a click would.
  void selectDesktopEntry(const std::string& name);
  // The item below the scratch folder reached through these labels, expanding the folders on the
  // way; nullptr (and a failure) when one is not listed.
  HTREEITEM desktopEntry(const std::vector<std::string>& labels);
  void clickItem(HTREEITEM item);
  std::string labelOf(HTREEITEM item) const;
  HTREEITEM nextItem(UINT relation, HTREEITEM item) const;
  std::string selectedLabel() const;

  void click(int id);
  void typeInto(int id, const std::string& utf8);
  void replaceText(int id, const std::string& utf8);
  std::string text(int id) const;
  // What the control shows, in UTF-8, whatever bytes it was given.
  std::string shownText(int id) const;
  int selectionOf(int comboId) const;
  void choose(int comboId, int index);
  bool haveTagChecked() const;

  // Clicks a button while message boxes are answered at once with `answer`; returns the last one
  // asked for, or nothing when none was.
  std::unique_ptr<MessageBoxSeen> clickExpectingMessage(int id, int answer = IDOK);
  // The same around any action, the making of a window included.
  std::unique_ptr<MessageBoxSeen> answeringMessages(const std::function<void()>& action, int answer = IDOK);

  // The last 128 bytes of a file of the scratch folder.
  static std::string trailerOf(const std::string& name);

  std::unique_ptr<CTagEditorDlg> m_dlg;

private:
  static void writeDesktop();
  // The scratch folder on each system, and the labels of the tree's items from the desktop's
  // item down to it (none when it is the desktop itself).
  static std::string prepareScratchFolder();
  static std::vector<std::string> scratchLabelsBelowDesktop();
  static void removeScratchFolder();
  void expand(HTREEITEM item);
  void expandSelected();

  static std::string s_folder;
};

// The user's locale for the span of a test. On Linux it is set (only its name counts, so it need
// not be generated); a Windows process keeps the one it started with (Wine takes it from
// LC_ALL), so `active` tells whether that is the one asked for, by its code page.
class TestLocale {
public:
  TestLocale(const char* posixName, unsigned codePage);
  ~TestLocale();
  TestLocale(const TestLocale&) = delete;
  TestLocale& operator=(const TestLocale&) = delete;

  bool active() const { return m_active; }

private:
  std::unique_ptr<LocaleVariables> m_variables;
  bool m_active;
};

// Runs check when a visible top-level window with this title appears (polling in the message
// loop that is running then, for instance a modal dialog's); gives up after a generous while.
void whenWindowAppears(const std::string& title, std::function<void(HWND)> check);
// The keys that ask a dialog to go on or to stop, typed into the window that has the focus.
void pressReturn();
void pressEscape();
// Whether this window is the modal dialog the user works in now.
bool isActiveModal(HWND window);
// Whether the dialog was ended (EndDialog) while its loop may not have returned yet.
bool dialogEnded(HWND window);
// Whether the menu's entry at this position is a separator.
bool isSeparator(HMENU menu, int position);
// The texts of a window's static controls, in their order, empty ones left out.
std::vector<std::string> staticTextsOf(HWND window);

}  // namespace velmora::test
