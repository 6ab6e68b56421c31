// The application object: runs the main window modally and ends the program when it closes.
#pragma once

#include <afxwin.h>

class CVelmoraApp : public CWinApp {
public:
  CVelmoraApp();
  ~CVelmoraApp() override;

  BOOL InitInstance() override;

protected:
  DECLARE_MESSAGE_MAP()
};

extern CVelmoraApp theApp;
