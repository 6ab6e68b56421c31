// A dialog made from a template of the program's resources, modal (DoModal) or modeless (Create).
#pragma once

#include "Wnd.h"

class CDialog : public CWnd {
public:
  explicit CDialog(UINT templateId, CWnd* pParent = nullptr);
  ~CDialog() override;

  // Runs the dialog until EndDialog; returns EndDialog's value (-1 when it could not be made).
  virtual INT_PTR DoModal();
  BOOL Create(UINT templateId, CWnd* pParent = nullptr);
  void EndDialog(int result);

  // Fills the controls from the members; TRUE lets the system set the focus.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

private:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK dialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND parentHandle() const;
  HWND modalOwner() const;

  DECLARE_MESSAGE_MAP()
};
