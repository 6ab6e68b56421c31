#include "Dialog.h"

#include "WinApp.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* pParent) : m_nIDTemplate(templateId), m_pParentWnd(pParent) {}

CDialog::~CDialog() {
  // Detach first, so that the dialog procedure no longer reaches this half-destroyed object.
  if (m_hWnd) {
    HWND hWnd = Detach();
    if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    detachDeadWindows();
  }
}

HWND CDialog::parentHandle() const { return m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr; }

// Without a parent the application's main window owns a modal dialog, so that it is disabled
// while the dialog runs; the main window's own dialog has no owner.
HWND CDialog::modalOwner() const {
  if (m_pParentWnd) return m_pParentWnd->m_hWnd;
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  return main && main != this && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal() {
  const INT_PTR result = ::DialogBoxParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_nIDTemplate), modalOwner(),
                                          &CDialog::dialogProc, reinterpret_cast<LPARAM>(this));
  Detach();
  detachDeadWindows();
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* pParent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = pParent;
  HWND hWnd = ::CreateDialogParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_nIDTemplate), parentHandle(),
                                  &CDialog::dialogProc, reinterpret_cast<LPARAM>(this));
  // WM_INITDIALOG attached the object already; a service that skipped it still gets it attached.
  if (hWnd && !m_hWnd) Attach(hWnd);
  return hWnd != nullptr;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

INT_PTR CALLBACK CDialog::dialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) reinterpret_cast<CDialog*>(lParam)->Attach(hWnd);
  return dispatchDialogMessage(hWnd, message, wParam, lParam);
}
