// A window of the class library: a C++ object attached to an HWND, whose messages go through its
// message map.
#pragma once

#include "CString.h"
#include "CmdTarget.h"

class CDataExchange;
class CMenu;

class CWnd : public CCmdTarget {
public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object attached to a handle, or a wrapper the library keeps, while the window lives, for a
  // handle nobody attached. Null for a null handle.
  static CWnd* FromHandle(HWND hWnd);
  // Only the attached object, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);

  BOOL Attach(HWND hWnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

  CWnd* GetDlgItem(int nID) const;
  CWnd* GetParent() const;
  int GetDlgCtrlID() const;

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  void SetWindowText(const char* text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int showCommand);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  // Many changes in a row draw once when the window stops drawing during them.
  void SetRedraw(BOOL redraw = TRUE);
  void Invalidate(BOOL erase = TRUE);
  void GetClientRect(LPRECT rect) const;
  CMenu* GetSystemMenu(BOOL revert) const;
  HICON SetIcon(HICON icon, BOOL bigIcon);
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
  CWnd* SetFocus();
  BOOL DestroyWindow();

  // TRUE when every exchange succeeded; FALSE after a validation refused a value.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification the parent reflects back to this control; TRUE when this control's map handled
  // it, and the parent then does not see it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Default processing of the message being handled.
  LRESULT Default();

  // Runs one message through this window, as the library's dialog procedure does; FALSE when the
  // message was left to default processing. Exceptions of the library are reported here.
  static INT_PTR dispatchDialogMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Detaches objects, and drops wrappers, whose windows no longer exist (after a dialog ended).
  static void detachDeadWindows();

protected:
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  int OnCreate(LPCREATESTRUCT createStruct);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();

  DECLARE_MESSAGE_MAP()
};
