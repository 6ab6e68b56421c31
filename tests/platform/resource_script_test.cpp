// The resource-script reader, on the program's own script and on small scripts of its own.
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

// The main window's controls in tab order, with the styles the resource compiler gives them.
const ExpectedControl kMainWindow[] = {
    {1000, "BUTTON", "Files", kGroup, 8, 7, 164, 217},
    {1029, "SysTreeView32", "Tree1",
     kChild | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_INFOTIP | WS_BORDER | WS_TABSTOP, 13, 17, 155, 201},
    {1009, "BUTTON", "Movie", kGroup, 180, 17, 120, 23},
    {1023, "EDIT", "", kEdit, 183, 25, 114, 12},
    {1010, "BUTTON", "Author", kGroup, 181, 42, 119, 23},
    {1024, "EDIT", "", kEdit, 183, 50, 114, 12},
    {1013, "BUTTON", "Year", kGroup, 180, 65, 57, 23},
    {1025, "EDIT", "", kEdit, 183, 73, 50, 12},
    {1015, "BUTTON", "Genre", kGroup, 243, 65, 57, 23},
    {1026, "COMBOBOX", "", kCombo, 247, 73, 49, 30},
    {1016, "BUTTON", "Rating", kGroup, 181, 89, 119, 23},
    {1027, "COMBOBOX", "", kCombo, 184, 96, 113, 30},
    {1017, "BUTTON", "Comment", kGroup, 181, 114, 119, 23},
    {1028, "EDIT", "", kEdit, 184, 122, 114, 12},
    {1011, "Button", "Have Tag", kChild | BS_CHECKBOX | WS_DISABLED, 183, 141, 98, 10},
    {1020, "BUTTON", "&Save Tag", kButton, 250, 172, 50, 14},
    {1019, "BUTTON", "&Load Tag", kButton, 185, 172, 50, 14},
    {1018, "BUTTON", "&Clear Fields", kButton, 185, 194, 50, 14},
    {1022, "BUTTON", "&About", kButton, 250, 194, 50, 14},
    {1008, "BUTTON", "Tag", kGroup, 176, 7, 130, 149},
};

void expectControl(const DialogControl& actual, const ExpectedControl& expected) {
  SCOPED_TRACE(expected.id);
  EXPECT_EQ(actual.id, expected.id);
  EXPECT_EQ(actual.className, expected.className);
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.style, expected.style) << std::hex << actual.style << " != " << expected.style;
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.cx, expected.cx);
  EXPECT_EQ(actual.cy, expected.cy);
}

std::string errorOf(const std::string& script) {
  try {
    parseResourceScript(script);
  } catch (const ResourceScriptError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(ResourceScriptOfTheProgram, MainWindowTemplate) {
  const DialogTemplate* dialog = winapi::ResourceRegistry::findDialog(MAKEINTRESOURCE(102));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->extended);
  EXPECT_EQ(dialog->caption, "Velmora");
  EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_MINIMIZEBOX | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  EXPECT_EQ(dialog->exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(dialog->fontPointSize, 8);
  EXPECT_EQ(dialog->fontName, "MS Sans Serif");
  EXPECT_EQ((std::array{dialog->x, dialog->y, dialog->cx, dialog->cy}), (std::array{0, 0, 312, 231}));
  ASSERT_EQ(dialog->controls.size(), std::size(kMainWindow));
  for (std::size_t i = 0; i < std::size(kMainWindow); ++i) expectControl(dialog->controls[i], kMainWindow[i]);
}

TEST(ResourceScriptOfTheProgram, AboutBoxTemplate) {
  const DialogTemplate* dialog = winapi::ResourceRegistry::findDialog(MAKEINTRESOURCE(100));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->extended);
  EXPECT_EQ(dialog->caption, "About Velmora");
  EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  EXPECT_EQ((std::array{dialog->cx, dialog->cy}), (std::array{235, 55}));
  ASSERT_EQ(dialog->controls.size(), 5u);
  expectControl(dialog->controls[0], {-1, "STATIC", "128", kChild | SS_ICON, 11, 17, 20, 20});
  expectControl(dialog->controls[1], {-1, "STATIC", "Velmora Version 1.0", kChild | SS_LEFT | WS_GROUP | SS_NOPREFIX, 40, 10, 119, 8});
  EXPECT_EQ(dialog->controls[2].style, kChild | SS_LEFT | WS_GROUP);
  expectControl(dialog->controls[4], {IDOK, "BUTTON", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 178, 7, 50, 14});
}

TEST(ResourceScriptOfTheProgram, StringIconAndVersion) {
  char text[64];
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 101, text, sizeof text), 17);
  EXPECT_STREQ(text, "&About Velmora...");
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 101, text, 7), 6);
  EXPECT_STREQ(text, "&About");
  EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 999, text, sizeof text), 0);
  EXPECT_STREQ(text, "");

  EXPECT_NE(FindResourceA(NULL, MAKEINTRESOURCE(128), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceA(NULL, MAKEINTRESOURCE(102), RT_DIALOG), nullptr);
  EXPECT_NE(FindResourceA(NULL, MAKEINTRESOURCE(7), RT_STRING), nullptr);  // the block of 96..111
  EXPECT_EQ(FindResourceA(NULL, MAKEINTRESOURCE(129), RT_GROUP_ICON), nullptr);

  const winapi::VersionResource* version = winapi::ResourceRegistry::version();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->fileVersion, (std::array<WORD, 4>{1, 0, 0, 1}));
  EXPECT_EQ(version->productVersion, (std::array<WORD, 4>{1, 0, 0, 1}));
  ASSERT_EQ(version->stringBlocks.count("040904B0"), 1u);
  EXPECT_EQ(version->stringBlocks.at("040904B0").at("FileVersion"), "1, 0, 0, 1");
  EXPECT_EQ(version->stringBlocks.at("040904B0").at("ProductVersion"), "1, 0, 0, 1");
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
  const DialogTemplate* dialog = script.findDialog("MAIN");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(script.findDialog(MAKEINTRESOURCE(1)), nullptr);
  EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | 0x4u);
  EXPECT_EQ(dialog->cx, 48);
  EXPECT_EQ(dialog->cy, 40);
  ASSERT_EQ(dialog->controls.size(), 5u);
  EXPECT_EQ(dialog->controls[0].style, WS_CHILD | ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP);
  EXPECT_EQ(dialog->controls[0].cy, 4);
  EXPECT_EQ(dialog->controls[1].text, "Say \"hi\"");
  EXPECT_EQ(dialog->controls[1].style, kChild | BS_PUSHBUTTON);
  EXPECT_EQ(dialog->controls[1].exStyle, static_cast<DWORD>(WS_EX_STATICEDGE));
  EXPECT_EQ(dialog->controls[2].style, kChild | SS_CENTER | WS_GROUP);
  EXPECT_EQ(dialog->controls[3].style, kChild | SS_RIGHT | WS_GROUP);
  EXPECT_EQ(dialog->controls[4].className, "Static");
  EXPECT_EQ(dialog->controls[4].style, kChild | SS_ICON | WS_DISABLED);
  EXPECT_EQ(dialog->controls[4].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
}

TEST(ResourceScriptReader, ErrorsNameTheLine) {
  struct Case {
    const char* script;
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
