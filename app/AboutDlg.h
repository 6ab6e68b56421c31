// The About box: the program icon, its name and version, and who makes it.
#pragma once

#include <afxwin.h>

class CAboutDlg : public CDialog {
public:
  CAboutDlg();
  ~CAboutDlg() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;

  DECLARE_MESSAGE_MAP()
};
