// The main window as it starts, its frame behaviours and the About box.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "DialogWindow.h"
#include "EditorFixture.h"
#include "Menu.h"
#include "Resource.h"
#include "TagEditorDlg.h"
#include "VelmoraApp.h"
#include "Window.h"

namespace velmora::test {
namespace {

// The lists as files number them, written out independently of the program's own table.
constexpr std::array<const char*, 22> kExpectedGenres{
    "Action", "Action/Adventure", "Adventure", "Adult", "Anime", "Cartoon", "Claymation", "Comedy",
    "Commercial", "Documentary", "Drama", "HomeVideo", "Horror", "Infomercial", "Interactive", "Mystery",
    "MusicVideo", "Other", "Religion", "SciFi", "Thriller", "Western"};
constexpr std::array<const char*, 6> kExpectedRatings{"Unrated", "G", "PG", "PG-13", "R", "NC-17"};

std::vector<std::string> entriesOf(HWND combo) {
  std::vector<std::string> entries;
  const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    char text[64] = {};
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::vector<std::string> labelsIn(QWidget* window) {
  std::vector<std::string> labels;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) labels.push_back(label->text().toStdString());
  }
  return labels;
}

using StartUpTest = EditorFixture;

TEST_F(StartUpTest, FormIsEmptyListsAreFilledAndTheTreeHasTheFocus) {
  EXPECT_EQ(entriesOf(control(IDC_GENRE)), std::vector<std::string>(kExpectedGenres.begin(), kExpectedGenres.end()));
  EXPECT_EQ(entriesOf(control(IDC_RATING)),
            std::vector<std::string>(kExpectedRatings.begin(), kExpectedRatings.end()));
  EXPECT_EQ(selectionOf(IDC_GENRE), 0);
  EXPECT_EQ(text(IDC_GENRE), "Action");
  EXPECT_EQ(selectionOf(IDC_RATING), 0);
  EXPECT_EQ(text(IDC_RATING), "Unrated");
  for (int edit : {IDC_MOVIE, IDC_AUTHOR, IDC_YEAR, IDC_COMMENT}) EXPECT_EQ(text(edit), "") << edit;
  EXPECT_FALSE(haveTagChecked());
  EXPECT_FALSE(::IsWindowEnabled(control(IDC_HAVETAG)));
  EXPECT_EQ(QApplication::focusWidget(), widget(IDC_TREE));

  char caption[32] = {};
  ::GetWindowTextA(dialog(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Velmora");
  EXPECT_NE(::SendMessage(dialog(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(::SendMessage(dialog(), WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(::SendMessage(dialog(), WM_QUERYDRAGICON, 0, 0), ::SendMessage(dialog(), WM_GETICON, ICON_BIG, 0));
}

TEST_F(StartUpTest, TypedTextIsCappedAtTheFieldWidthInBytes) {
  struct Case {
    int id;
    std::string typed;
    std::string kept;
  };
  const std::string eAcute = "\xC3\xA9";
  const std::string sun = "\xE6\x97\xA5";
  const Case cases[] = {
      {IDC_MOVIE, repeated("x", 60), repeated("x", 32)},
      {IDC_AUTHOR, repeated("x", 60), repeated("x", 28)},
      {IDC_YEAR, "199912", "1999"},
      {IDC_COMMENT, repeated("x", 60), repeated("x", 48)},
      // A character that would pass the limit is refused whole, never split.
      {IDC_YEAR, repeated(eAcute, 3), repeated(eAcute, 2)},
      {IDC_YEAR, "1" + repeated(eAcute, 2), "1" + eAcute},
      {IDC_MOVIE, repeated(sun, 12), repeated(sun, 10)},
      {IDC_COMMENT, repeated(sun, 17), repeated(sun, 16)},
  };
  for (const Case& c : cases) {
    replaceText(c.id, c.typed);
    EXPECT_EQ(text(c.id), c.kept) << "control " << c.id << " typed " << c.typed;
  }
}

TEST_F(StartUpTest, SystemMenuEndsWithASeparatorAndTheAboutEntry) {
  const winapi::Menu* menu = winapi::Menu::fromHandle(::GetSystemMenu(dialog(), FALSE));
  ASSERT_NE(menu, nullptr);
  const auto& items = menu->items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_TRUE(items[items.size() - 2].flags & MF_SEPARATOR);
  EXPECT_EQ(items.back().id, static_cast<UINT_PTR>(IDM_ABOUTBOX));
  EXPECT_EQ(items.back().text, "&About Velmora...");
}

// Both ways of asking for the About box show it modally; Esc closes it and the editor stays.
TEST_F(StartUpTest, AboutBoxComesFromTheMenuEntryAndTheButton) {
  const std::vector<std::string> expectedLines{"Velmora Version 1.0", "Tag editor for movie files",
                                               "(C) 2026 The Velmora developers"};
  for (bool fromMenu : {true, false}) {
    SCOPED_TRACE(fromMenu ? "system menu" : "About button");
    bool shown = false;
    whenWindowAppears("About Velmora", [&](QWidget* about) {
      shown = true;
      EXPECT_EQ(QApplication::activeModalWidget(), about);
      std::vector<std::string> lines = labelsIn(about);
      for (const std::string& line : expectedLines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
      QTest::keyClick(about, Qt::Key_Escape);
    });
    if (fromMenu) {
      ::SendMessage(dialog(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    } else {
      click(IDC_ABOUT);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(::IsWindow(dialog()));
  }
}

// Enter in the tree, an edit box or a list does not end the editor; Esc does, with IDCANCEL.
TEST_F(StartUpTest, EnterKeepsTheModalWindowAndEscEndsIt) {
  m_dlg->DestroyWindow();
  CTagEditorDlg modal(nullptr);
  std::vector<int> endedByEnter;
  QTimer::singleShot(0, [&] {
    const winapi::DialogWindow* window = winapi::DialogWindow::fromHandle(modal.GetSafeHwnd());
    ASSERT_NE(window, nullptr);
    for (int id : {IDC_TREE, IDC_MOVIE, IDC_GENRE, IDC_RATING}) {
      QWidget* focus = winapi::Window::fromHandle(::GetDlgItem(modal.GetSafeHwnd(), id))->widget();
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_Return);
      settle();
      if (window->ended()) endedByEnter.push_back(id);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(endedByEnter, std::vector<int>{});
}

// The application object runs the window and then asks for the program to end.
TEST_F(StartUpTest, InitInstanceRunsTheEditorAndReturnsFalse) {
  m_dlg->DestroyWindow();
  bool shown = false;
  whenWindowAppears("Velmora", [&](QWidget* window) {
    shown = true;
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_NE(theApp.m_pMainWnd->GetSafeHwnd(), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace velmora::test
