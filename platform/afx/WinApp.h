// The application object: exactly one global instance; the library's WinMain runs it.
#pragma once

#include "CmdTarget.h"

class CWnd;

// The library's help command.
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
public:
  // Without a name, the program's own name serves as the caption of its message boxes.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // FALSE ends the program with ExitInstance's result.
  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The application's message loop; returns the exit code.
  virtual int Run();

  BOOL Enable3dControls() { return TRUE; }
  // The library's default help. The program ships no help content, so there is nothing to show.
  void OnHelp() {}

  const char* m_pszAppName;
  CWnd* m_pMainWnd;
  HINSTANCE m_hInstance;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The module holding a resource: the program itself.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
// A message box owned by the main window, captioned with the program's name.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
