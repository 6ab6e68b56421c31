/*
 * Ties C++ objects to window handles and carries each dialog message to the object attached to its
 * window. dispatchDialogMessage finds the object, records the message in g_currentMessage and
 * calls WindowProc; OnWndMsg then sends commands and notifications on their own routes and looks
 * up the rest in the message map. What nobody handles reaches DefWindowProc, which only marks the
 * record, and the mark makes the dispatcher return FALSE so that the system does the default work.
 * Attach and Detach must keep m_hWnd and the handle map in step.
 */
#include "Wnd.h"

#include "DataExchange.h"
#include "Exception.h"
#include "HandleMap.h"
#include "Menu.h"
#include "UserException.h"
#include "WinApp.h"

namespace {

AfxHandleMap<HWND, CWnd, &CWnd::m_hWnd>& windowMap() {
  // Built on first use, so a window object constructed before main can already rely on it.
  static AfxHandleMap<HWND, CWnd, &CWnd::m_hWnd> map;
  return map;
}

// The message being dispatched, so that Default() knows what to leave to default processing.
struct CurrentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Set by DefWindowProc and read by dispatchDialogMessage once the handler has returned.
  bool leftToDefault;
  // The message whose handler was running when this one arrived, or null. A handler that sends a
  // message causes such nesting.
  CurrentMessage* outer;
};
CurrentMessage* g_currentMessage = nullptr;

// Makes its message the current one and, on every way out, exceptions included, puts the outer one
// back. Scopes must therefore end in reverse order, as local objects do.
class MessageScope {
public:
  MessageScope(UINT message, WPARAM wParam, LPARAM lParam)
      : m_message{message, wParam, lParam, false, g_currentMessage} {
    g_currentMessage = &m_message;
  }
  ~MessageScope() { g_currentMessage = m_message.outer; }
  MessageScope(const MessageScope&) = delete;
  MessageScope& operator=(const MessageScope&) = delete;
  bool leftToDefault() const { return m_message.leftToDefault; }

private:
  CurrentMessage m_message;
};

// Dialog procedures return these messages' results themselves; for the others TRUE means handled.
bool returnsOwnResult(UINT message) { return message == WM_INITDIALOG || message == WM_QUERYDRAGICON; }

}  // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(nullptr) {}

// The window itself is not destroyed; only the map entry goes, so that later messages do not reach
// a dead object.
CWnd::~CWnd() {
  if (m_hWnd) windowMap().detach(m_hWnd, this);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  return windowMap().lookup(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? windowMap().permanent(hWnd) : nullptr; }

BOOL CWnd::Attach(HWND hWnd) {
  // Refuses a null handle, an object that already has a window, and a handle the map will not
  // take. m_hWnd is set only after the map has accepted, so a failed call changes nothing here.
  if (!hWnd || m_hWnd || !windowMap().attach(hWnd, this)) return FALSE;
  m_hWnd = hWnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd) windowMap().detach(hWnd, this);
  m_hWnd = nullptr;
  return hWnd;
}

// The Windows services give the library no window procedure of a control to replace; a control's
// object needs only the notifications its parent reflects, so subclassing is attaching.
BOOL CWnd::SubclassWindow(HWND hWnd) { return Attach(hWnd); }

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  return pParent && SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

void CWnd::detachDeadWindows() {
  // Clearing m_hWnd matters because Windows may reuse a handle value: the destructor would
  // otherwise detach by a number that now means another window.
  windowMap().dropDead([](HWND hWnd) { return ::IsWindow(hWnd) != FALSE; },
                       [](CWnd& window) { window.m_hWnd = nullptr; });
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
  const int length = GetWindowTextLength();
  // The size passed includes the terminating null, hence length + 1: a five-character text needs
  // 6.
  const int copied = ::GetWindowText(m_hWnd, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer(copied > 0 ? copied : 0);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int showCommand) { return ::ShowWindow(m_hWnd, showCommand); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw), 0); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  if (!caption) caption = AfxGetApp() ? AfxGetApp()->appName() : "";
  return ::MessageBox(m_hWnd, text, caption, type);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

BOOL CWnd::DestroyWindow() {
  // Detached first, so messages sent during the destruction no longer find this object. Without a
  // window the result is FALSE.
  HWND hWnd = Detach();
  return hWnd && ::DestroyWindow(hWnd);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  try {
    DoDataExchange(&exchange);
  } catch (CUserException* failure) {
    failure->Delete();
    return FALSE;
  }
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

INT_PTR CWnd::dispatchDialogMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only attached objects take part; for other windows FALSE leaves the message to the dialog
  // manager.
  CWnd* window = FromHandlePermanent(hWnd);
  if (!window) return FALSE;
  // Outside the try block, because the mark is still read after an exception has been caught.
  MessageScope scope(message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = window->WindowProc(message, wParam, lParam);
  } catch (CException* failure) {
    // The library's standard handling: tell the user, and go on with the next message.
    failure->ReportError();
    failure->Delete();
  }
  // Also true when a handler ran and called Default() itself: the system then does its part after
  // the handler's.
  if (scope.leftToDefault()) return FALSE;
  return returnsOwnResult(message) ? result : TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// TRUE means handled. Messages other than commands and notifications are looked up by number
// alone, with code and id 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  return dispatchEntry(message, 0, 0, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control or menu id, the high word the notification code: 0x03000065 is
  // code 0x0300 from id 101.
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
  // The control gets the first chance, and this window's map is asked only if it declines. A menu
  // command has a null lParam and so no control.
  if (control && control != this && control->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  if (OnCmdMsg(id, code)) return TRUE;
  // Commands the window does not handle go on to the application object.
  CWinApp* app = AfxGetApp();
  // Only code 0, as menu commands and button clicks have, goes on to the application; other
  // control notifications end here.
  return code == 0 && app && app->OnCmdMsg(id, code);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  CWnd* control = FromHandlePermanent(header->hwndFrom);
  if (control && control != this && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  // Reached when the sender has no attached object or its map declined; the lookup then goes by
  // code and sender id.
  return dispatchEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const UINT code = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam)->code : HIWORD(wParam);
  // The offset keeps reflected notifications apart from messages of the same number that the
  // control receives itself. The id is 0, since a control need not tell itself from others.
  return dispatchEntry(WM_REFLECT_BASE + message, code, 0, wParam, lParam, result);
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) {
  // Windows of this library are dialogs and their controls: the system's dialog manager does the
  // default processing once the dialog procedure reports the message unhandled.
  if (g_currentMessage) g_currentMessage->leftToDefault = true;
  return 0;
}

LRESULT CWnd::Default() {
  // Outside a dispatch there is no message to leave to the system.
  if (!g_currentMessage) return 0;
  return DefWindowProc(g_currentMessage->message, g_currentMessage->wParam, g_currentMessage->lParam);
}

// This and the handlers below leave their message to the system; an override that calls one gets
// the default processing after it returns.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
