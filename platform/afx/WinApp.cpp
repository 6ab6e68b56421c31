/*
 * Keeps the application object in g_app, where its constructor puts it and the Afx functions find
 * it. The module handle stands in for the instance until WinMain stores the real one. The caption
 * is worked out on the first call of appName and kept.
 */
#include "WinApp.h"

#include "Wnd.h"

namespace {

CWinApp* g_app = nullptr;

std::string titleFromStrings() {
  char title[256];
  const int length = ::LoadString(AfxGetInstanceHandle(), AFX_IDS_APP_TITLE, title, sizeof title);
  return length > 0 ? std::string(title, static_cast<std::size_t>(length)) : std::string();
}

std::string titleFromModule() {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileName(nullptr, path, MAX_PATH);
  // A path that fills the buffer was cut short, so it counts as no name at all.
  std::string name(path, length < MAX_PATH ? length : 0);
  // Without a separator, npos + 1 wraps to 0 and nothing is erased.
  name.erase(0, name.find_last_of("\\/") + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place is part of the name: "tool.exe" gives "tool", ".tool" stays whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

CWinApp::CWinApp(const char* appName)
    : m_pszAppName(appName), m_pMainWnd(nullptr), m_hInstance(::GetModuleHandle(nullptr)) {
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

const char* CWinApp::appName() {
  if (!m_pszAppName) {
    m_appTitle = titleFromStrings();
    if (m_appTitle.empty()) m_appTitle = titleFromModule();
    // Points into m_appTitle, which must not change from here on.
    m_pszAppName = m_appTitle.c_str();
  }
  return m_pszAppName;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  MSG message;
  for (;;) {
    // The program's windows are modal dialogs with loops of their own; this loop only drains
    // what is left until the main window is gone.
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessage(&message);
    }
    if (!m_pMainWnd || !::IsWindow(m_pMainWnd->m_hWnd)) return ExitInstance();
    ::Sleep(10);
  }
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : ::GetModuleHandle(nullptr); }

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetInstanceHandle(); }

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  HWND owner = g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->m_hWnd : nullptr;
  // Without an application the system's own caption, "Error", serves.
  const char* caption = g_app ? g_app->appName() : nullptr;
  return ::MessageBox(owner, text, caption, type);
}
