#include "TreeTestDlg.h"

CTreeTestDlg::CTreeTestDlg(CFolderTreeCtrl& tree) : CDialog(kTreeTestDialogId), m_tree(tree) {}

BOOL CTreeTestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A control made from a template never sees WM_CREATE through its class, so the window builds the
  // roots itself.
  m_tree.InitTree(true);
  return TRUE;
}

void CTreeTestDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTreeControlId, m_tree);
}
