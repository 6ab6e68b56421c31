// Dialogs from templates as the dialog manager runs them: initialisation and focus, Enter, Esc,
// the close box, the system menu, and the other window services a dialog answers.
#include "ServicesTestSupport.h"
#include "UnderWine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace services_test;

namespace {

// Ends the dialog on IDCANCEL with the given value, and handles nothing else.
RecordingDialog::Handler endOnCancel(INT_PTR value) {
  return [value](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) return EndDialog(dialog, value);
    return FALSE;
  };
}

HWND createTestDialog(RecordingDialog&, LPARAM initParam = 0) {
  return CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kTestDialog), NULL, RecordingDialog::procedure,
                            initParam);
}

std::vector<WORD> commandIds(const RecordingDialog& recording) {
  std::vector<WORD> ids;
  for (const Command& command : recording.commands) ids.push_back(command.id);
  return ids;
}

}  // namespace

TEST(DialogInitialisation, InitDialogThenFocusOnTheFirstTabStop) {
  RecordingDialog recording;
  HWND dialog = createTestDialog(recording, 1234);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(recording.initParam, 1234);
  EXPECT_EQ(recording.initFocus, GetDlgItem(dialog, kEdit));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
  EXPECT_EQ(recording.messages.front(), static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(windowText(dialog), "Test Dialog");
  EXPECT_EQ(GetParent(GetDlgItem(dialog, kSave)), dialog);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, kSave)), kSave);
  EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(recording.messages.back(), static_cast<UINT>(WM_DESTROY));
}

TEST(DialogInitialisation, InitDialogReturningFalseKeepsTheFocusItChose) {
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_INITDIALOG) SetFocus(GetDlgItem(dialog, kSave));
    return FALSE;
  });
  HWND dialog = createTestDialog(recording);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSave));
  DestroyWindow(dialog);
}

TEST(DialogInitialisation, MissingTemplateOrUnknownClassGivesMinusOne) {
  RecordingDialog recording;
  EXPECT_EQ(DialogBoxParamA(NULL, MAKEINTRESOURCE(999), NULL, RecordingDialog::procedure, 0), -1);
  EXPECT_EQ(DialogBoxParamA(NULL, MAKEINTRESOURCE(kBrokenDialog), NULL, RecordingDialog::procedure, 0), -1);
  EXPECT_EQ(CreateDialogParamA(NULL, "NoSuchDialog", NULL, RecordingDialog::procedure, 0), nullptr);
  EXPECT_EQ(std::count(recording.messages.begin(), recording.messages.end(), WM_INITDIALOG), 0);
}

TEST(DialogGeometry, ClientAreaAndControlsInDialogUnits) {
  RecordingDialog recording;
  HWND dialog = createTestDialog(recording);
  RECT expected{0, 0, 200, 100};
  ASSERT_TRUE(MapDialogRect(dialog, &expected));
  EXPECT_GT(expected.right, 200);  // base units of an 8-point font are above 4 x 8 pixels
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, expected.right);
  EXPECT_EQ(client.bottom, expected.bottom);

  // The template's edit box is 100 x 12 units; its size is converted on its own, not its corners.
  RECT editSize{0, 0, 100, 12};
  MapDialogRect(dialog, &editSize);
  RECT editFrame;
  GetWindowRect(GetDlgItem(dialog, kEdit), &editFrame);
  EXPECT_EQ(editFrame.right - editFrame.left, editSize.right);
  EXPECT_EQ(editFrame.bottom - editFrame.top, editSize.bottom);
  RECT icon;
  GetWindowRect(GetDlgItem(dialog, kIcon), &icon);
  EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));  // an icon keeps its own size
  DestroyWindow(dialog);
}

// Enter gives IDOK wherever the focus is, unless it is on a push button, which Enter presses. The
// focus moves as the dialog manager moves it (WM_NEXTDLGCTL), which also makes a focused push
// button the default one; a bare SetFocus leaves the default button as it was.
TEST(DialogKeys, EnterSendsIdOkToAHandlerThatIgnoresIt) {
  struct Case {
    int focus;
    WORD command;
  } cases[] = {{kEdit, IDOK}, {kCombo, IDOK}, {kSave, kSave}};
  for (const Case& c : cases) {
    RecordingDialog recording(endOnCancel(42));
    bool openAfterEnter = false;
    INT_PTR result = runModal(kTestDialog, recording, [&](HWND dialog) {
      SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, c.focus)), TRUE);
      pressKey(VK_RETURN);
      settle();
      openAfterEnter = IsWindowVisible(dialog);
      pressKey(VK_ESCAPE);
    });
    SCOPED_TRACE(c.focus);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(commandIds(recording), (std::vector<WORD>{c.command, IDCANCEL}));
    EXPECT_EQ(recording.commands.front().code, BN_CLICKED);
  }
}

// A modal loop shows its dialog once its queue is first empty, or after a timer message: a busy
// start (here a slow posted message) lets the script's timer come first. Its keys must still wait
// for the dialog to be shown, in front and focused.
TEST(DialogKeys, ScriptKeysWaitForTheDialogAfterABusyStart) {
  constexpr UINT kSlowMessage = WM_APP + 1;
  RecordingDialog::Handler endOnCancelled = endOnCancel(8);
  RecordingDialog recording([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (message == WM_INITDIALOG) PostMessageA(dialog, kSlowMessage, 0, 0);
    if (message == kSlowMessage) Sleep(100);  // past the script timer's first tick
    return endOnCancelled(dialog, message, wParam, lParam);
  });
  bool shownWithKeys = false;
  INT_PTR result = runModal(kTestDialog, recording, [&](HWND dialog) {
    shownWithKeys = hasKeys(dialog);
    pressKey(VK_ESCAPE);
  });
  EXPECT_TRUE(shownWithKeys);
  EXPECT_EQ(result, 8);
}

TEST(DialogKeys, NextDialogControlMovesAlongTheTabStops) {
  ShownTestDialog dialog;
  SendMessageA(dialog.handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.item(kSave)), TRUE);
  EXPECT_EQ(GetFocus(), dialog.item(kSave));
  SendMessageA(dialog.handle(), WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetFocus(), dialog.item(IDCANCEL));
  SendMessageA(dialog.handle(), WM_NEXTDLGCTL, 0, FALSE);  // round the end, past the text and icon
  EXPECT_EQ(GetFocus(), dialog.item(kEdit));
  SendMessageA(dialog.handle(), WM_NEXTDLGCTL, 1, FALSE);  // and back
  EXPECT_EQ(GetFocus(), dialog.item(IDCANCEL));
}

TEST(DialogKeys, DefaultPushButtonTakesEnter) {
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return EndDialog(dialog, 7);
    return message == WM_INITDIALOG;
  });
  EXPECT_EQ(runModal(kPopupDialog, recording, [](HWND) { pressKey(VK_RETURN); }), 7);
  ASSERT_EQ(recording.commands.size(), 1u);
  EXPECT_NE(recording.commands[0].control, nullptr);  // from the OK button itself
}

// With the focus in an edit, Enter is the default button's, whatever its id.
TEST(DialogKeys, EnterInAnEditClicksTheDefaultButtonByItsOwnId) {
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) return EndDialog(dialog, LOWORD(wParam));
    return message == WM_INITDIALOG;
  });
  bool inTheEdit = false;
  INT_PTR result = runModal(kDefaultButtonDialog, recording, [&](HWND dialog) {
    inTheEdit = GetFocus() == GetDlgItem(dialog, kEdit);
    pressKey(VK_RETURN);
  });
  EXPECT_TRUE(inTheEdit);
  EXPECT_EQ(result, kGo);
}

TEST(DialogClosing, CloseBoxGoesThroughSysCommandAndCloseToCancel) {
  RecordingDialog recording(endOnCancel(5));
  INT_PTR result = runModal(kTestDialog, recording, [](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(result, 5);
  EXPECT_EQ(recording.messages, (std::vector<UINT>{WM_INITDIALOG, WM_SYSCOMMAND, WM_CLOSE, WM_COMMAND, WM_DESTROY}));
  EXPECT_EQ(recording.commands.back().id, IDCANCEL);
}

TEST(DialogClosing, AltF4IsTheCloseBox) {
  RecordingDialog recording(endOnCancel(6));
  EXPECT_EQ(runModal(kTestDialog, recording, [](HWND) { pressWith(VK_MENU, VK_F4); }), 6);
  EXPECT_EQ(recording.systemCommands, (std::vector<WPARAM>{SC_CLOSE}));
}

TEST(DialogClosing, HandledCloseKeepsTheDialogOpen) {
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_COMMAND && LOWORD(wParam) == kSave) return EndDialog(dialog, 9);
    return message == WM_CLOSE || message == WM_INITDIALOG;
  });
  INT_PTR result = runModal(kTestDialog, recording, [](HWND dialog) {
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    settle();
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSave, BN_CLICKED), 0);
  });
  EXPECT_EQ(result, 9);
  EXPECT_EQ(commandIds(recording), (std::vector<WORD>{kSave}));
}

// Enter falls back to IDOK only in a dialog without a default button: a disabled one takes the
// key and does nothing.
TEST(DialogKeys, ADisabledDefaultButtonMakesEnterDoNothing) {
  RecordingDialog recording(endOnCancel(3));
  INT_PTR result = runModal(kDefaultButtonDialog, recording, [&](HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kGo), FALSE);
    pressKey(VK_RETURN);
    settle();
    pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(result, 3);
  EXPECT_EQ(commandIds(recording), (std::vector<WORD>{IDCANCEL}));
}

// DestroyWindow ends a running modal dialog's loop (with 0) rather than pulling the dialog from
// under it; the dialog is gone once DialogBoxParamA returns.
TEST(DialogClosing, DestroyWindowEndsARunningModalDialog) {
  RecordingDialog recording(endOnCancel(5));
  HWND shown = nullptr;
  INT_PTR result = runModal(kTestDialog, recording, [&](HWND dialog) {
    shown = dialog;
    EXPECT_TRUE(DestroyWindow(dialog));
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(recording.messages.back(), static_cast<UINT>(WM_DESTROY));
}

// A dialog's items are its controls: a dialog it owns is none of them, whatever its id.
TEST(DialogModality, AnOwnedDialogIsNoItemOfItsOwner) {
  ShownTestDialog owner;
  HWND popup = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kPopupDialog), owner.handle(),
                                  RecordingDialog::procedure, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetParent(popup), owner.handle());
  EXPECT_EQ(GetDlgItem(owner.handle(), GetDlgCtrlID(popup)), nullptr);
  DestroyWindow(popup);
}

TEST(DialogModality, DialogOverItsOwnerRunsItsOwnLoop) {
  RecordingDialog recording(endOnCancel(3));
  INT_PTR inner = 0;
  INT_PTR outer = runModal(kTestDialog, recording, [&](HWND owner) {
    RecordingDialog::Handler endOnOk = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
      if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return EndDialog(dialog, 11);
      return message == WM_INITDIALOG;
    };
    RecordingDialog popup(endOnOk);
    inner = runModal(kPopupDialog, popup, [](HWND dialog) {
      EXPECT_NE(GetParent(dialog), nullptr);
      pressKey(VK_ESCAPE);  // ignored: the popup's handler only knows IDOK
      pressKey(VK_RETURN);
    }, owner);
    EXPECT_EQ(commandIds(popup), (std::vector<WORD>{IDCANCEL, IDOK}));
    EndDialog(owner, 3);
  });
  EXPECT_EQ(inner, 11);
  EXPECT_EQ(outer, 3);
}

// The owner takes no input while its modal dialog runs; afterwards it has its input and its focus back.
TEST(DialogModality, TheOwnerIsDisabledWhileTheDialogRuns) {
  ShownTestDialog owner;
  SetFocus(owner.item(kEdit));
  bool ownerEnabled = true;
  bool dialogEnabled = false;
  RecordingDialog::Handler endOnOk = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return EndDialog(dialog, 4);
    return message == WM_INITDIALOG;
  };
  RecordingDialog popup(endOnOk);
  INT_PTR result = runModal(kPopupDialog, popup, [&](HWND dialog) {
    ownerEnabled = IsWindowEnabled(owner.handle()) != FALSE;
    dialogEnabled = IsWindowEnabled(dialog) != FALSE;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }, owner.handle());
  EXPECT_EQ(result, 4);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(dialogEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner.handle()));
  settle();
  EXPECT_EQ(GetFocus(), owner.item(kEdit));
}

TEST(DialogSystemMenu, StandardEntriesAndAppendedOnes) {
  RecordingDialog recording;
  HWND dialog = createTestDialog(recording);
  HMENU menu = GetSystemMenu(dialog, FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(dialog, FALSE), menu);
#ifndef _WIN32  // Windows also lists Move, Size and Maximize, greyed where the style has no use for them
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(SC_RESTORE));
  EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(SC_MINIMIZE));
  EXPECT_EQ(GetMenuItemID(menu, 2), 0u);
  EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(SC_CLOSE));
#endif
  const int standard = GetMenuItemCount(menu);
  char text[32];
  EXPECT_GT(GetMenuStringA(menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND), 0);
  EXPECT_STREQ(text, "&Close\tAlt+F4");
  EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, NULL));
  EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 16, "&About..."));
  EXPECT_EQ(GetMenuItemCount(menu), standard + 2);
  EXPECT_EQ(GetMenuItemID(menu, standard + 1), 16u);
  GetMenuStringA(menu, static_cast<UINT>(standard + 1), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&About...");
  DestroyWindow(dialog);
}

// Alt+Space asks for the menu by SC_KEYMENU. On Windows the menu then runs its own loop, which
// reads its keys only once it waits for them (WM_ENTERIDLE): keys posted before would come ahead
// of the character that opens it. Ours open the menu and return, and take its keys after.
TEST(DialogSystemMenu, AltSpaceOpensItAndAnEntrySendsSysCommand) {
  bool menuKeysQueued = false;
  auto queueMenuKeys = [&] {
    menuKeysQueued = true;
    queueKey(VK_UP);  // from the top, up wraps to the last entry
    queueKey(VK_RETURN);
  };
  RecordingDialog::Handler endOnCancelled = endOnCancel(1);
  RecordingDialog recording([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !menuKeysQueued) queueMenuKeys();
    return endOnCancelled(dialog, message, wParam, lParam);
  });
  runModal(kTestDialog, recording, [&](HWND dialog) {
    HMENU menu = GetSystemMenu(dialog, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuA(menu, MF_STRING, 16, "&About...");
    pressWith(VK_MENU, VK_SPACE);
    if (!menuKeysQueued) queueMenuKeys();
    settle();
    pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(recording.systemCommands, (std::vector<WPARAM>{SC_KEYMENU, 16}));
  EXPECT_EQ(commandIds(recording), (std::vector<WORD>{IDCANCEL}));
}

TEST(DialogSystemMenu, MinimizeAndRestoreByDefaultProcessing) {
  RecordingDialog recording;
  HWND dialog = createTestDialog(recording);
  ShowWindow(dialog, SW_SHOW);
  SendMessageA(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(dialog));
  SendMessageA(dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(dialog));
  EXPECT_EQ(recording.systemCommands, (std::vector<WPARAM>{SC_MINIMIZE, SC_RESTORE}));
  DestroyWindow(dialog);
}

TEST(DialogPainting, WmPaintWhileMinimisedDrawsThroughBeginPaint) {
  struct Painted {
    HDC dc = nullptr;
    RECT area{};
    LRESULT erased = 0;
  };
  static Painted painted;
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message != WM_PAINT || !IsIconic(dialog)) return message == WM_INITDIALOG;
    PAINTSTRUCT paint;
    painted.dc = BeginPaint(dialog, &paint);
    painted.area = paint.rcPaint;
    painted.erased = SendMessageA(dialog, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.hdc), 0);
    DrawIcon(paint.hdc, 0, 0, LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCE(200)));
    EndPaint(dialog, &paint);
    return TRUE;
  });
  HWND dialog = createTestDialog(recording);
  ShowWindow(dialog, SW_MINIMIZE);
  SendMessageA(dialog, WM_PAINT, 0, 0);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_NE(painted.dc, nullptr);
  EXPECT_EQ(painted.area.right, client.right);
  DestroyWindow(dialog);
  VELMORA_WINE_DIFFERS(painted.erased == 0, "default processing of WM_ICONERASEBKGND returns 0");
  EXPECT_EQ(painted.erased, TRUE);
}

TEST(DialogIcons, SetIconReturnsThePreviousOne) {
  RecordingDialog recording;
  HWND dialog = createTestDialog(recording);
  HICON icon = LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCE(200));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCE(200)), icon);  // one shared handle
  EXPECT_EQ(LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCE(201)), nullptr);
  EXPECT_EQ(SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageA(dialog, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  DestroyWindow(dialog);
}

static int procedureTicks = 0;

// A timer procedure must have the system's calling convention, which a lambda does not.
static void CALLBACK countTicksUntilThird(HWND, UINT, UINT_PTR id, DWORD) {
  if (++procedureTicks == 3) KillTimer(NULL, id);
}

TEST(DialogTimers, TimerMessagesAndProceduresUntilKilled) {
  static int messageTicks = 0;
  RecordingDialog recording([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
    if (message == WM_TIMER && wParam == 7 && ++messageTicks == 2) KillTimer(dialog, 7);
    return message == WM_INITDIALOG;
  });
  HWND dialog = createTestDialog(recording);
  EXPECT_EQ(SetTimer(dialog, 7, 1, NULL), 7u);
  UINT_PTR free = SetTimer(NULL, 0, 1, countTicksUntilThird);
  EXPECT_NE(free, 0u);
  while (messageTicks < 2 || procedureTicks < 3) settle();
  EXPECT_FALSE(KillTimer(dialog, 7));
  EXPECT_FALSE(KillTimer(NULL, free));
  DestroyWindow(dialog);
  EXPECT_EQ(messageTicks, 2);
  EXPECT_EQ(procedureTicks, 3);
}

TEST(DialogMessages, PostedMessagesArriveInOrder) {
  RecordingDialog recording;
  HWND dialog = createTestDialog(recording);
  PostMessageA(dialog, WM_COMMAND, 101, 0);
  PostMessageA(dialog, WM_COMMAND, 102, 0);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, dialog, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 101u);
  settle();
  EXPECT_FALSE(PeekMessageA(&message, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(commandIds(recording), (std::vector<WORD>{101, 102}));
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(&message), WM_CLOSE, 0, 0));
  DestroyWindow(dialog);
}
