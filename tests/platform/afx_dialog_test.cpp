// Dialogs of the class library over the real services: data exchange, the modal loop, command
// routing and the standard handling of file exceptions.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include "winapi_testing.h"
#endif

namespace {

constexpr UINT kExchangeDialog = 200;
constexpr int kNameEdit = 300;
constexpr int kNoteEdit = 301;
constexpr int kFlagCheck = 302;
constexpr int kCombo = 303;
constexpr int kOpenButton = 304;
constexpr int kNameLimit = 5;
constexpr int kNoteLimit = 30;
constexpr UINT kAppCommand = 0x7001;
constexpr UINT kTestString = 201;
// The folder is missing, not just the file, so the open fails with "path not found".
const char kMissingFile[] = "/nonexistent-velmora-folder/movie.avi";

// Log of the handlers that ran, in order. It is shared by the application object and the dialogs,
// so DialogTest empties it before each test.
std::vector<std::string> g_calls;

class CTestApp : public CWinApp {
public:
  CTestApp() : CWinApp("Velmora Test") {}

private:
  void OnAppCommand() { g_calls.push_back("app:command"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(kAppCommand, OnAppCommand)
END_MESSAGE_MAP()

CTestApp theApp;

// A dialog with one member for each kind of exchange: two texts, a check box and an attached combo
// box. Tests steer it through m_onInit and m_onCancel, and otherwise it keeps the standard
// behaviour of CDialog.
class CExchangeDlg : public CDialog {
public:
  CExchangeDlg() : CDialog(kExchangeDialog) {}

  CString m_strName = "init";
  // Bytes that are not valid UTF-8: 0xff and 0xfe never occur in it, and 0xc3 needs a continuation
  // byte where "(" stands. At 15 bytes the text stays within kNoteLimit.
  CString m_strNote = "\xff\xfe not UTF-8 \xc3(";
  int m_bFlag = 1;
  CComboBox m_combo;
  // Run inside the modal loop: once the controls are filled, and when the dialog is cancelled.
  std::function<void(CExchangeDlg&)> m_onInit;
  std::function<void()> m_onCancel;

protected:
  // Serves both directions: UpdateData(FALSE) fills the controls from the members,
  // UpdateData(TRUE) reads them back. Each DDV_MaxChars must directly follow the DDX_Text of its
  // field, because it acts on the control exchanged last. A refused value leaves this function at
  // once, so the order of the lines decides which members are already updated.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kCombo, m_combo);
    DDX_Text(pDX, kNameEdit, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameLimit);
    DDX_Text(pDX, kNoteEdit, m_strNote);
    DDV_MaxChars(pDX, m_strNote, kNoteLimit);
    DDX_Check(pDX, kFlagCheck, m_bFlag);
  }
  BOOL OnInitDialog() override {
    // The base class fills the controls through DoDataExchange, so it must run before the script
    // looks at them or changes them.
    CDialog::OnInitDialog();
    if (m_onInit) m_onInit(*this);
    return TRUE;
  }
  void OnCancel() override {
    g_calls.push_back("dialog:cancel");
    // Called before the base class ends the dialog, while the window and its focus can still be
    // examined.
    if (m_onCancel) m_onCancel();
    CDialog::OnCancel();
  }
  // The constructor throws because the file cannot be opened. The exception leaves the handler
  // uncaught, so that the class library has to deal with it.
  void OnOpenMissing() { CFile file(kMissingFile, CFile::modeRead | CFile::shareCompat); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
  ON_BN_CLICKED(kOpenButton, OnOpenMissing)
END_MESSAGE_MAP()

// Catches IDOK with a handler that does nothing, as the editor's main window does.
class CIgnoreOkDlg : public CExchangeDlg {
private:
  void OnIgnoreOk() { g_calls.push_back("dialog:ok-ignored"); }
  DECLARE_MESSAGE_MAP()
};

// Naming CExchangeDlg as the base keeps its entries and those of CDialog in reach. This entry is
// found first, so IDOK no longer gets to the standard OnOK.
BEGIN_MESSAGE_MAP(CIgnoreOkDlg, CExchangeDlg)
  ON_COMMAND(IDOK, OnIgnoreOk)
END_MESSAGE_MAP()

CString textOf(HWND dialog, int id) {
  CString text;
  CWnd::FromHandle(::GetDlgItem(dialog, id))->GetWindowText(text);
  return text;
}

// Posts rather than sends: scripts run inside OnInitDialog, and a posted command waits until the
// modal loop fetches it. Several posted commands are handled in the order of posting.
void postCommand(HWND dialog, int id) { ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override { g_calls.clear(); }
};

// Runs the dialog modally; script runs inside the loop once the controls are filled.
INT_PTR runModal(CExchangeDlg& dialog, std::function<void(CExchangeDlg&)> script) {
  // The script stays stored in the dialog after the run, so a later run must go through here again
  // to replace it before its captured references are used.
  dialog.m_onInit = std::move(script);
  return dialog.DoModal();
}

TEST_F(DialogTest, FillingTheControlsCapsEditBoxesAndAttachesControls) {
  CExchangeDlg dialog;
  ASSERT_TRUE(dialog.Create(kExchangeDialog));
  const HWND hWnd = dialog.m_hWnd;
  // FromHandlePermanent finds only objects that are attached to a window; it never makes a
  // temporary wrapper.
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &dialog);
  EXPECT_EQ(textOf(hWnd, kNameEdit), "init");
  EXPECT_EQ(textOf(hWnd, kNoteEdit), dialog.m_strNote);
  EXPECT_EQ(::SendMessage(::GetDlgItem(hWnd, kNameEdit), EM_GETLIMITTEXT, 0, 0), kNameLimit);
  EXPECT_EQ(::SendMessage(::GetDlgItem(hWnd, kNoteEdit), EM_GETLIMITTEXT, 0, 0), kNoteLimit);
  EXPECT_EQ(::SendMessage(::GetDlgItem(hWnd, kFlagCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(dialog.m_combo.m_hWnd, ::GetDlgItem(hWnd, kCombo));
  EXPECT_EQ(dialog.m_combo.AddString("x"), 0);
  EXPECT_EQ(dialog.m_combo.GetCount(), 1);

  // Exchanging again keeps the same control object attached.
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(hWnd, kCombo)), &dialog.m_combo);
}

TEST_F(DialogTest, SavingReadsBackTheExactBytes) {
  CExchangeDlg dialog;
  ASSERT_TRUE(dialog.Create(kExchangeDialog));
  const CString loadedNote = dialog.m_strNote;
  ::SetWindowText(::GetDlgItem(dialog.m_hWnd, kNameEdit), "ab");
  ::SendMessage(::GetDlgItem(dialog.m_hWnd, kFlagCheck), BM_SETCHECK, BST_UNCHECKED, 0);
  // Spoils the member so that the check below passes only if the text was really read back from
  // the control.
  dialog.m_strNote = "changed";
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.m_strName, "ab");
  EXPECT_EQ(dialog.m_strNote, loadedNote);
  EXPECT_EQ(dialog.m_bFlag, 0);
}

TEST_F(DialogTest, IgnoredOkKeepsTheDialogAndCancelEndsIt) {
  CIgnoreOkDlg dialog;
  HWND shown = nullptr;
  // Both commands are queued before the loop starts. IDOK reaches the empty handler and leaves the
  // dialog open; IDCANCEL then ends it, which gives the result and the order in g_calls.
  const INT_PTR result = runModal(dialog, [&](CExchangeDlg& self) {
    shown = self.m_hWnd;
    postCommand(self.m_hWnd, IDOK);
    postCommand(self.m_hWnd, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"dialog:ok-ignored", "dialog:cancel"}));
  // The dialog's window is gone; neither the dialog nor its controls still claim it.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.m_combo.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(shown), nullptr);
}

TEST_F(DialogTest, OkSavesTheControlsAndEndsTheDialog) {
  CExchangeDlg dialog;
  // Runs the same object twice, which works only if the first run left neither the dialog nor the
  // combo box attached to its old window. Both names have five bytes, exactly the limit.
  for (const char* name : {"first", "again"}) {
    const INT_PTR result = runModal(dialog, [&](CExchangeDlg& self) {
      // Each run attaches the combo box of that run's window.
      EXPECT_EQ(self.m_combo.m_hWnd, ::GetDlgItem(self.m_hWnd, kCombo));
      ::SetWindowText(::GetDlgItem(self.m_hWnd, kNameEdit), name);
      postCommand(self.m_hWnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strName, name);
  }
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(DialogTest, CommandsTheWindowIgnoresReachTheApplication) {
  CExchangeDlg dialog;
  ASSERT_TRUE(dialog.Create(kExchangeDialog));
  ::SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kAppCommand, 0), 0);
  EXPECT_EQ(g_calls, std::vector<std::string>{"app:command"});
  EXPECT_EQ(AfxGetApp(), &theApp);
}

TEST_F(DialogTest, LoadsStringsOfTheProgram) {
  CString text;
  EXPECT_TRUE(text.LoadString(kTestString));
  EXPECT_EQ(text, "&About the test...");
  // A failed load must also empty the string, not leave the text of the earlier load in it.
  EXPECT_FALSE(text.LoadString(9999));
  EXPECT_TRUE(text.IsEmpty());
}

#ifndef _WIN32
class MessageBoxTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    velmoraAutoAnswerMessageBoxes(IDOK);
  }
  void TearDown() override { velmoraAutoAnswerMessageBoxes(0); }
};

TEST_F(MessageBoxTest, SavingRefusesTextLongerThanTheLimit) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // Limits count bytes: "é" is two.
  const Case cases[] = {
      {"12345", true},
      {"123456", false},
      {"\xc3\xa9\xc3\xa9", true},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", false},
  };
  // A new dialog for each case, so m_bFlag starts at 1 every time. The check box is cleared by
  // hand, and m_bFlag therefore shows whether the exchange got past the name field to DDX_Check.
  for (const Case& c : cases) {
    CExchangeDlg dialog;
    ASSERT_TRUE(dialog.Create(kExchangeDialog));
    const HWND nameEdit = ::GetDlgItem(dialog.m_hWnd, kNameEdit);
    ::SetWindowText(nameEdit, c.typed);
    ::SendMessage(::GetDlgItem(dialog.m_hWnd, kFlagCheck), BM_SETCHECK, BST_UNCHECKED, 0);
    // Only the difference is compared, since earlier cases have already raised the count.
    const int boxesBefore = velmoraMessageBoxCount();

    EXPECT_EQ(dialog.UpdateData(TRUE), c.accepted ? TRUE : FALSE) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(velmoraMessageBoxCount(), boxesBefore) << c.typed;
      EXPECT_EQ(dialog.m_bFlag, 0) << c.typed;
    } else {
      EXPECT_EQ(velmoraMessageBoxCount(), boxesBefore + 1) << c.typed;
      EXPECT_EQ(velmoraLastMessageBoxText(), "Please enter no more than 5 bytes.");
      EXPECT_EQ(dialog.m_bFlag, 1) << "the exchange stops at the refused field: " << c.typed;
    }
  }
}

// The refused IDOK must leave the dialog running with the focus on the name field. The IDCANCEL
// queued behind it then ends the dialog and proves that the loop was still alive.
TEST_F(MessageBoxTest, RefusedOkKeepsTheDialogWithTheFocusOnTheField) {
  CExchangeDlg dialog;
  HWND nameEdit = nullptr;
  HWND focusAtCancel = nullptr;
  // The focus is read during the cancel, because the window no longer exists once DoModal has
  // returned.
  dialog.m_onCancel = [&] { focusAtCancel = ::GetFocus(); };
  const INT_PTR result = runModal(dialog, [&](CExchangeDlg& self) {
    nameEdit = ::GetDlgItem(self.m_hWnd, kNameEdit);
    ::SetWindowText(nameEdit, "much too long");
    postCommand(self.m_hWnd, IDOK);
    postCommand(self.m_hWnd, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(velmoraLastMessageBoxText(), "Please enter no more than 5 bytes.");
  EXPECT_EQ(focusAtCancel, nameEdit);
}

TEST_F(MessageBoxTest, FileExceptionOfAHandlerIsReportedNamingTheFile) {
  CExchangeDlg dialog;
  ASSERT_TRUE(dialog.Create(kExchangeDialog));
  const int boxesBefore = velmoraMessageBoxCount();
  ::SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kOpenButton, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, kOpenButton)));
  // The click runs OnOpenMissing, whose exception must end in exactly one message box and not
  // escape through SendMessage into the test.
  EXPECT_EQ(velmoraMessageBoxCount(), boxesBefore + 1);
  EXPECT_EQ(velmoraLastMessageBoxText(),
            std::string("Cannot open file ") + kMissingFile + ": The system cannot find the path specified.");
  EXPECT_EQ(velmoraLastMessageBoxCaption(), "Velmora Test");
  // The dialog goes on working after the report.
  EXPECT_TRUE(dialog.UpdateData(TRUE));
}
#endif

}  // namespace
