// The resource-script reader, on its fixture script (reader_test.rc) and on small inline scripts.
#include "resources/ResourceRegistry.h"
#include "resources/ResourceScript.h"
#include "resources/ResourceScriptError.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

using winapi::DialogControl;
using winapi::DialogTemplate;
using winapi::parseResourceScript;
using winapi::ResourceScript;
using winapi::ResourceScriptError;

namespace {

// Checks the resource-script reader in two ways: on fixture resources looked up through
// ResourceRegistry and Win32 calls, and on short scripts handed to parseResourceScript. The
// fixture tests load nothing themselves, so its resources must be registered before they run. The
// style constants hold what a kind of control commonly carries, and the expected values build on
// them. Controls are compared in script order through expectControl, while errorOf turns a refused
// script into its message.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kCombo = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
constexpr DWORD kButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;

struct ExpectedControl {
  int id;
  const char* className;
  const char* text;
  DWORD style;
  int x, y, cx, cy;
};

void expectControl(const DialogControl& actual, const ExpectedControl& expected) {
  // Adds the control's id to the failures below, which would otherwise not tell which control of a
  // dialog is wrong.
  SCOPED_TRACE(expected.id);
  EXPECT_EQ(actual.id, expected.id);
  EXPECT_EQ(actual.className, expected.className);
  EXPECT_EQ(actual.text, expected.text);
  // Printed in hexadecimal because a style is a set of bits, and the differing one shows more
  // easily that way.
  EXPECT_EQ(actual.style, expected.style) << std::hex << actual.style << " != " << expected.style;
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.cx, expected.cx);
  EXPECT_EQ(actual.cy, expected.cy);
}

// A script that is accepted gives an empty string, which matches no expected message, so a missing
// error fails its case. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::string& script) {
  try {
    parseResourceScript(script);
  } catch (const ResourceScriptError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(ResourceScriptFixture, PlainDialogTemplate) {
  const DialogTemplate* dialog = winapi::ResourceRegistry::findDialog(MAKEINTRESOURCE(401));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->extended);
  EXPECT_EQ(dialog->caption, "Plain");
  EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  EXPECT_EQ(dialog->fontPointSize, 8);
  EXPECT_EQ(dialog->fontName, "MS Sans Serif");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array{dialog->x, dialog->y, dialog->cx, dialog->cy}), (std::array{0, 0, 90, 40}));
  ASSERT_EQ(dialog->controls.size(), 3u);
  // An icon control is a STATIC whose text is the number of its icon, here 400.
  expectControl(dialog->controls[0], {-1, "STATIC", "400", kChild | SS_ICON, 2, 3, 20, 20});
  expectControl(dialog->controls[1], {-1, "STATIC", "No &prefix", kChild | SS_LEFT | WS_GROUP | SS_NOPREFIX, 30, 4, 50, 8});
  expectControl(dialog->controls[2], {IDOK, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 30, 20, 50, 14});
}

// Each control statement with the styles the resource compiler adds to it, in the script's order.
TEST(ResourceScriptFixture, ExtendedDialogTemplate) {
  const DialogTemplate* dialog = winapi::ResourceRegistry::findDialog(MAKEINTRESOURCE(402));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->extended);
  EXPECT_EQ(dialog->caption, "Extended");
  EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_MINIMIZEBOX | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  EXPECT_EQ(dialog->exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(dialog->fontPointSize, 9);
  EXPECT_EQ(dialog->fontName, "Sans");
  EXPECT_EQ((std::array{dialog->x, dialog->y, dialog->cx, dialog->cy}), (std::array{1, 2, 120, 80}));
  // Class names are compared by exact case, so "Button" for control 14 differs from "BUTTON"
  // elsewhere, although Windows ignores case when it looks up a class.
  const ExpectedControl expected[] = {
      {10, "BUTTON", "Group", kGroup, 2, 2, 60, 70},
      {11, "SysTreeView32", "Tree", kChild | TVS_HASBUTTONS | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 4, 10, 56, 40},
      {12, "EDIT", "", kEdit, 66, 4, 50, 12},
      {13, "COMBOBOX", "", kCombo, 66, 20, 50, 30},
      {14, "Button", "Check", kChild | BS_CHECKBOX | WS_DISABLED, 66, 36, 50, 10},
      {15, "BUTTON", "&Push", kButton, 66, 50, 50, 14},
  };
  // Must stop the test on a mismatch, as the loop below indexes both lists by the same count.
  ASSERT_EQ(dialog->controls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) expectControl(dialog->controls[i], expected[i]);
}

TEST(ResourceScriptFixture, StringsIconAndVersion) {
  char text[64];
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 403, text, sizeof text), 6);
  EXPECT_STREQ(text, "&First");
  // Three bytes hold two characters and the NUL; the result counts the characters copied, not the
  // full length of six.
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 403, text, 3), 2);
  EXPECT_STREQ(text, "&F");
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 57344, text, sizeof text), 6);
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 999, text, sizeof text), 0);
  // The text of the call before must be gone: a missing string empties the buffer as well as
  // returning zero.
  EXPECT_STREQ(text, "");

  EXPECT_NE(FindResourceA(NULL, MAKEINTRESOURCE(400), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceA(NULL, MAKEINTRESOURCE(402), RT_DIALOG), nullptr);
  // Strings are stored in blocks of sixteen numbered id / 16 + 1, so 403 gives 25 + 1 = 26. Block
  // 27 would hold 416 to 431.
  EXPECT_NE(FindResourceA(NULL, MAKEINTRESOURCE(26), RT_STRING), nullptr);  // the block of 400..415
  EXPECT_EQ(FindResourceA(NULL, MAKEINTRESOURCE(27), RT_STRING), nullptr);
  EXPECT_EQ(FindResourceA(NULL, MAKEINTRESOURCE(404), RT_GROUP_ICON), nullptr);

  const winapi::VersionResource* version = winapi::ResourceRegistry::version();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->fileVersion, (std::array<WORD, 4>{2, 3, 4, 5}));
  EXPECT_EQ(version->productVersion, (std::array<WORD, 4>{6, 7, 8, 9}));
  // Asserted first, since at() throws when the block is missing.
  ASSERT_EQ(version->stringBlocks.count("040904B0"), 1u);
  EXPECT_EQ(version->stringBlocks.at("040904B0").at("FileVersion"), "2, 3, 4, 5");
  EXPECT_EQ(version->stringBlocks.at("040904B0").at("ProductName"), "Fixture");
}

TEST(ResourceScriptReader, StyleExpressionsAndContinuedStatements) {
  ResourceScript script = parseResourceScript(R"(
    /* a block
       comment */
    #include "anything.h"
    Main DIALOG 1, 2, 0x30, 40L   // named, hex and L numbers
    STYLE WS_POPUP | WS_CAPTION | 0x4L
    BEGIN
      EDITTEXT 7, 1, 2,
               3, 4, ES_AUTOHSCROLL | NOT WS_BORDER | NOT WS_VISIBLE
      PUSHBUTTON "Say ""hi""", 8, 5, 6, 7, 8, NOT WS_TABSTOP, WS_EX_STATICEDGE
      CTEXT "c", -1, 0, 0, 1, 1
      RTEXT "r", -1, 0, 0, 1, 1
      CONTROL "x", 9, "Static", SS_ICON | WS_DISABLED, 1, 1, 2, 2, WS_EX_CLIENTEDGE
    END
  )");
  // The script spells the name Main, so names are found whatever their case.
  const DialogTemplate* dialog = script.findDialog("MAIN");
  ASSERT_NE(dialog, nullptr);
  // The 1 after DIALOG is the x position, not an id, so looking up number 1 must find nothing.
  EXPECT_EQ(script.findDialog(MAKEINTRESOURCE(1)), nullptr);
  // Without a FONT statement DS_SETFONT is not added. The L after a number is read and dropped, so
  // 0x4L is 4.
  EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | 0x4u);
  // 0x30 is 48.
  EXPECT_EQ(dialog->cx, 48);
  EXPECT_EQ(dialog->cy, 40);
  ASSERT_EQ(dialog->controls.size(), 5u);
  // NOT takes a bit out of the defaults: an edit control starts as kEdit, and here loses its
  // border and its visibility but keeps the tab stop.
  EXPECT_EQ(dialog->controls[0].style, WS_CHILD | ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP);
  // This number stands on the statement's second line, so a statement runs on across a line break.
  EXPECT_EQ(dialog->controls[0].cy, 4);
  // Two quotes in a row inside a string stand for one.
  EXPECT_EQ(dialog->controls[1].text, "Say \"hi\"");
  // The tab stop a push button gets by default is removed by NOT; the value after it is the
  // extended style and stays out of this one.
  EXPECT_EQ(dialog->controls[1].style, kChild | BS_PUSHBUTTON);
  EXPECT_EQ(dialog->controls[1].exStyle, static_cast<DWORD>(WS_EX_STATICEDGE));
  // Centred and right-aligned texts start a group without the script asking.
  EXPECT_EQ(dialog->controls[2].style, kChild | SS_CENTER | WS_GROUP);
  EXPECT_EQ(dialog->controls[3].style, kChild | SS_RIGHT | WS_GROUP);
  EXPECT_EQ(dialog->controls[4].className, "Static");
  // CONTROL adds just the child and visible bits, and further styles have to be named in the
  // script.
  EXPECT_EQ(dialog->controls[4].style, kChild | SS_ICON | WS_DISABLED);
  EXPECT_EQ(dialog->controls[4].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
}

TEST(ResourceScriptReader, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    // Compared whole, so a change to the reader's wording has to be made here too.
    const char* error;
  } cases[] = {
      {"1 ICON \"a.ico\"\n2 MENU\nBEGIN\nEND\n", "line 2: unknown statement '2 MENU'"},
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  LISTBOX 5, 0, 0, 1, 1\nEND\n", "line 3: unknown control statement 'LISTBOX'"},
      {"1 DIALOG 0, 0, 1, 1\nMENU 3\nBEGIN\nEND\n", "line 2: unknown dialog statement 'MENU'"},
      {"1 DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP | WS_FANCY\nBEGIN\nEND\n", "line 2: unknown name 'WS_FANCY'"},
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  PUSHBUTTON \"a\", 1, 0, 0, 1, 1\n", "line 4: missing END"},
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  PUSHBUTTON \"a\", 1, 0, 0, 1\nEND\n", "line 4: expected ',' before 'END'"},
      {"STRINGTABLE\nBEGIN\n  5 \"open\nEND\n", "line 3: string not closed"},
      {"#define X 1\n", "line 1: unsupported directive '#define'"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.script), c.error) << c.script;
}
