// A modeless window from the tests' template holding one folder tree, set up the way the editor's
// main window sets up its own.
#pragma once

#include <afxwin.h>

#include "FolderTreeCtrl.h"

inline constexpr UINT kTreeTestDialogId = 300;
inline constexpr int kTreeControlId = 1029;

class CTreeTestDlg : public CDialog {
public:
  explicit CTreeTestDlg(CFolderTreeCtrl& tree);

  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;

private:
  CFolderTreeCtrl& m_tree;
};
