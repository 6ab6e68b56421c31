// The main window as it starts, its frame behaviours and the About box.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "Resource.h"
#include "TagEditorDlg.h"
#include "VelmoraApp.h"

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

// How wide a text is in the list's own font, as the system draws its entries.
LONG textWidthIn(HWND list, const std::string& text) {
  HDC dc = ::GetDC(list);
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(list, WM_GETFONT, 0, 0)));
  SIZE extent{};
  ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  if (previous) ::SelectObject(dc, previous);
  ::ReleaseDC(list, dc);
  return extent.cx;
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class StartUpTest : public EditorFixture {
protected:
  struct TypedCase {
    int id;
    std::string typed;
    std::string kept;
  };

  void expectKept(const std::vector<TypedCase>& cases) {
    for (const TypedCase& c : cases) {
      replaceText(c.id, c.typed);
      EXPECT_EQ(text(c.id), c.kept) << "control " << c.id << " typed " << c.typed;
    }
  }
};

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
  EXPECT_EQ(::GetFocus(), control(IDC_TREE));

  char caption[32] = {};
  ::GetWindowTextA(dialog(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Velmora");
  EXPECT_NE(::SendMessage(dialog(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(::SendMessage(dialog(), WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(::SendMessage(dialog(), WM_QUERYDRAGICON, 0, 0), ::SendMessage(dialog(), WM_GETICON, ICON_BIG, 0));
}

// Each list drops down wide enough for its longest entry and a scroll bar beside it, however
// narrow the box: "Action/Adventure" and "Documentary" are never cut.
TEST_F(StartUpTest, EachListDropsDownAsWideAsItsLongestEntry) {
  for (int id : {IDC_GENRE, IDC_RATING}) {
    const HWND list = control(id);
    LONG widest = 0;
    for (const std::string& entry : entriesOf(list)) widest = std::max(widest, textWidthIn(list, entry));
    EXPECT_GT(widest, 0) << id;
    EXPECT_GE(::SendMessage(list, CB_GETDROPPEDWIDTH, 0, 0), widest + ::GetSystemMetrics(SM_CXVSCROLL)) << id;
  }
}

TEST_F(StartUpTest, TypedTextIsCappedAtTheFieldWidth) {
  expectKept({
      {IDC_MOVIE, repeated("x", 60), repeated("x", 32)},
      {IDC_AUTHOR, repeated("x", 60), repeated("x", 28)},
      {IDC_YEAR, "199912", "1999"},
      {IDC_COMMENT, repeated("x", 60), repeated("x", 48)},
  });
}

// A character that would pass the limit is refused whole, never split.
TEST_F(StartUpTest, TypedUtf8IsCappedInBytesWithoutSplittingACharacter) {
#ifdef _WIN32
  GTEST_SKIP() << "narrow Windows programs type in the system's code page, not in UTF-8";
#endif
  const std::string eAcute = "\xC3\xA9";
  const std::string sun = "\xE6\x97\xA5";
  expectKept({
      {IDC_YEAR, repeated(eAcute, 3), repeated(eAcute, 2)},
      {IDC_YEAR, "1" + repeated(eAcute, 2), "1" + eAcute},
      {IDC_MOVIE, repeated(sun, 12), repeated(sun, 10)},
      {IDC_COMMENT, repeated(sun, 17), repeated(sun, 16)},
  });
}

// Sharp at every size Windows draws it, at more than 100% scaling too.
TEST_F(StartUpTest, TheProgramIconHasEachSizeInFullColour) {
#ifndef _WIN32
  GTEST_SKIP() << "the Linux build hands the .ico file to Qt whole; the Windows build reads its directory";
#else
  HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const auto* directory = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found)));
  ASSERT_NE(directory, nullptr);
  const int count = directory[4] | (directory[5] << 8);
  std::vector<std::pair<int, int>> sizesAndBits;
  for (int i = 0; i < count; ++i) {
    const BYTE* entry = directory + 6 + 14 * i;  // width, height, colours, reserved, planes, bits, ...
    sizesAndBits.emplace_back(entry[0] == 0 ? 256 : entry[0], entry[6] | (entry[7] << 8));
  }
  std::sort(sizesAndBits.begin(), sizesAndBits.end());
  EXPECT_EQ(sizesAndBits, (std::vector<std::pair<int, int>>{{16, 32}, {24, 32}, {32, 32}, {48, 32}, {256, 32}}));
#endif
}

TEST_F(StartUpTest, SystemMenuEndsWithASeparatorAndTheAboutEntry) {
  const HMENU menu = ::GetSystemMenu(dialog(), FALSE);
  ASSERT_NE(menu, nullptr);
  const int count = ::GetMenuItemCount(menu);
  ASSERT_GE(count, 2);
  EXPECT_TRUE(isSeparator(menu, count - 2));
  EXPECT_EQ(::GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
  char entry[64] = {};
  ::GetMenuString(menu, static_cast<UINT>(count - 1), entry, sizeof entry, MF_BYPOSITION);
  EXPECT_STREQ(entry, "&About Velmora...");
}

// Both ways of asking for the About box show it modally; Esc closes it and the editor stays.
TEST_F(StartUpTest, AboutBoxComesFromTheMenuEntryAndTheButton) {
  const std::vector<std::string> expectedLines{"Velmora Version 1.0", "Tag editor for movie files",
                                               "(C) 2026 The Velmora developers"};
  for (bool fromMenu : {true, false}) {
    SCOPED_TRACE(fromMenu ? "system menu" : "About button");
    bool shown = false;
    whenWindowAppears("About Velmora", [&](HWND about) {
      shown = true;
      EXPECT_TRUE(isActiveModal(about));
      const std::vector<std::string> lines = staticTextsOf(about);
      for (const std::string& line : expectedLines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
      pressEscape();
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

// Shown without a parent, the About box is owned by the main window, which takes no input meanwhile.
TEST_F(StartUpTest, AboutBoxIsOwnedByTheMainWindowAndDisablesItWhileOpen) {
  theApp.m_pMainWnd = m_dlg.get();
  HWND owner = nullptr;
  bool ownerEnabled = true;
  whenWindowAppears("About Velmora", [&](HWND about) {
    owner = ::GetParent(about);
    ownerEnabled = ::IsWindowEnabled(dialog()) != FALSE;
    pressEscape();
  });
  click(IDC_ABOUT);
  theApp.m_pMainWnd = nullptr;
  EXPECT_EQ(owner, dialog());
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(::IsWindowEnabled(dialog()));
}

// Enter in the tree, an edit box or a list does not end the editor; Esc does, with IDCANCEL.
TEST_F(StartUpTest, EnterKeepsTheModalWindowAndEscEndsIt) {
  m_dlg->DestroyWindow();
  CTagEditorDlg modal(nullptr);
  std::vector<int> endedByEnter;
  whenWindowAppears("Velmora", [&](HWND window) {
    for (int id : {IDC_TREE, IDC_MOVIE, IDC_GENRE, IDC_RATING}) {
      ::SetFocus(::GetDlgItem(window, id));
      pressReturn();
      if (dialogEnded(window)) endedByEnter.push_back(id);
    }
    pressEscape();
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(endedByEnter, std::vector<int>{});
}

// --help and --version are answers on standard output, not paths; no window opens.
TEST_F(StartUpTest, HelpAndVersionAreAnsweredOnStandardOutput) {
  m_dlg->DestroyWindow();
  struct Case {
    const char* option;
    const char* starts;
  };
  for (const Case& c : {Case{"--help", "Usage: velmora [FILE | FOLDER]\n"}, Case{"--version", "velmora 1."}}) {
    char program[] = "velmora";
    std::string option = c.option;
    char* arguments[] = {program, option.data(), nullptr};
    const int argc = __argc;
    char** argv = __argv;
    __argc = 2;
    __argv = arguments;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(theApp.InitInstance());
    const std::string out = testing::internal::GetCapturedStdout();
    __argc = argc;
    __argv = argv;
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  }
}

// The application object runs the window and then asks for the program to end.
TEST_F(StartUpTest, InitInstanceRunsTheEditorAndReturnsFalse) {
  m_dlg->DestroyWindow();
  bool shown = false;
  whenWindowAppears("Velmora", [&](HWND) {
    shown = true;
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_NE(theApp.m_pMainWnd->GetSafeHwnd(), nullptr);
    pressEscape();
  });
  // The test program's own arguments (a test filter) are no path for the editor to open.
  const int argc = __argc;
  __argc = 1;
  EXPECT_FALSE(theApp.InitInstance());
  __argc = argc;
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace velmora::test
