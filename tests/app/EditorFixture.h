// The editor's main window on a scratch desktop folder, driven through its real widgets.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "TagEditorDlg.h"
#include "TestFiles.h"

class QWidget;

namespace velmora::test {

// What the desktop folder holds in every test; names come in the tree's order (folders first).
inline constexpr const char* kFolderName = "Movies";
inline constexpr const char* kLockedFile = "locked.avi";  // tagged, mode 0444
inline constexpr const char* kPlainFile = "plain.avi";    // untagged
inline constexpr const char* kShortFile = "short.avi";    // ends with the magic, but shorter than a trailer
inline constexpr const char* kTaggedFile = "tagged.avi";

// The tag of tagged.avi.
TrailerFields taggedFields();

// Text and caption of a message box the editor asked for.
struct MessageBoxSeen {
  std::string text;
  std::string caption;
};

class EditorFixture : public ::testing::Test {
protected:
  // The process's home and desktop folder: set once, before the first window exists.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static std::string desktopFile(const std::string& name);

  HWND dialog() const;
  HWND control(int id) const;
  QWidget* widget(int id) const;

  // Clicks the desktop root and expands it with the Right key unless it is expanded already.
  HTREEITEM expandedDesktop();
  // Clicks the desktop's entry with this label.
  void selectDesktopEntry(const std::string& name);
  void clickItem(HTREEITEM item);
  std::string labelOf(HTREEITEM item) const;
  HTREEITEM nextItem(UINT relation, HTREEITEM item) const;
  std::string selectedLabel() const;

  void click(int id);
  void typeInto(int id, const std::string& utf8);
  void replaceText(int id, const std::string& utf8);
  std::string text(int id) const;
  int selectionOf(int comboId) const;
  void choose(int comboId, int index);
  bool haveTagChecked() const;

  // Clicks a button while message boxes are answered at once; returns the last one asked for,
  // or nothing when none was.
  std::unique_ptr<MessageBoxSeen> clickExpectingMessage(int id);

  // The last 128 bytes of a desktop file.
  static std::string trailerOf(const std::string& name);

  std::unique_ptr<CTagEditorDlg> m_dlg;

private:
  static void writeDesktop();
  static std::unique_ptr<TempDir> s_home;
};

// Lets pending Qt events, posted notifications included, run.
void settle();
// Runs check when a visible top-level window with this title appears (polling the event loop
// that is running then, for instance a modal dialog's); gives up after a generous while.
void whenWindowAppears(const std::string& title, std::function<void(QWidget*)> check);

}  // namespace velmora::test
