// The application object: exactly one global instance; the library's WinMain runs it.
#pragma once

#include "CmdTarget.h"

#include <string>

class CWnd;

// The library's help command.
#define ID_HELP 0xE146
// The string that names the program.
#define AFX_IDS_APP_TITLE 0xE000

class CWinApp : public CCmdTarget {
public:
  // Without a name, the program's own (see appName) serves as the caption of its message boxes.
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

  // The name given to the constructor, else the AFX_IDS_APP_TITLE string, else the program
  // file's name without its extension. Looked up on first use: resources may not be there yet
  // while global objects are constructed.
  const char* appName();

  const char* m_pszAppName;
  CWnd* m_pMainWnd;
  HINSTANCE m_hInstance;

private:
  std::string m_appTitle;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The module holding a resource: the program itself.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
// A message box owned by the main window, captioned with the program's name.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
