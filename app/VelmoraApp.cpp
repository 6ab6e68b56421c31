#include "VelmoraApp.h"

#include "FileSizeSignal.h"
#include "TagEditorDlg.h"

CVelmoraApp theApp;

CVelmoraApp::CVelmoraApp() : CWinApp(nullptr) {}

CVelmoraApp::~CVelmoraApp() = default;

BEGIN_MESSAGE_MAP(CVelmoraApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// The main window's modal loop is the program's only one: returning FALSE ends the program
// instead of entering the application's own loop.
BOOL CVelmoraApp::InitInstance() {
  velmora::ignoreFileSizeSignal();  // a save past a size limit fails and is undone, not killed half-way
  Enable3dControls();
  CTagEditorDlg dlg(nullptr);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
