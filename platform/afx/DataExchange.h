// Data exchange between a dialog's controls and its members, driven by DoDataExchange.
#pragma once

#include "CString.h"

class CWnd;

class CDataExchange {
public:
  CDataExchange(CWnd* pDlgWnd, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;
  int m_idLastControl;
  BOOL m_bEditLastControl;

  // The control's handle, remembered as the one later validations refer to.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange: focus to the last control, UpdateData returns FALSE.
  [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Filling: caps the last DDX_Text control at maxBytes. Saving: refuses longer text.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxBytes);
