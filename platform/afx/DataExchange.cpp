/*
 * Moves values between dialog controls and members, in the direction set by m_bSaveAndValidate.
 * Each DDX_ function that prepares a control records its id, and a validation that follows relies
 * on that record, so it must come straight after its own DDX_ call.
 */
#include "DataExchange.h"

#include <cstdio>

#include "EditText.h"
#include "UserException.h"
#include "WinApp.h"
#include "Wnd.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  m_idLastControl = nIDC;
  // Clears what an earlier edit control left; PrepareEditCtrl therefore sets the flag after this
  // call.
  m_bEditLastControl = FALSE;
  return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_idLastControl != 0) ::SetFocus(::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl));
  // Thrown as a pointer, so a handler must catch a pointer.
  throw new CUserException;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
  // Makes repeated exchanges harmless: a control is subclassed only while its object has no
  // window.
  if (control.m_hWnd) return;
  control.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = EditText::Get(control);
  else
    EditText::Set(control, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxBytes) {
  // Edit and combo boxes take different limit messages, and the recorded flag chooses.
  if (!pDX->m_bSaveAndValidate) {
    HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    ::SendMessage(control, pDX->m_bEditLastControl ? EM_LIMITTEXT : CB_LIMITTEXT, static_cast<WPARAM>(maxBytes), 0);
    return;
  }
  // With a limit of 5, "hello" passes and six bytes are refused, though DDX_Text has already
  // stored them.
  if (value.GetLength() <= maxBytes) return;
  CString message;
  message.Format("Please enter no more than %d bytes.", maxBytes);
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}
