// The user's actions on the system's own controls, through the Windows interface alone: the
// messages a click or a key brings, message boxes answered from a hook, and a scratch folder on
// the real desktop, which no setting redirects.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

#include "CodePage.h"
#include "EditorFixture.h"
#include "Resource.h"

namespace velmora::test {

namespace fs = std::filesystem;

namespace {

// The text control of a message box.
constexpr int kMessageTextId = 0xFFFF;
constexpr UINT kPollMilliseconds = 10;
constexpr int kMaxPolls = 1000;

std::wstring wide(const std::string& utf8) {
  std::wstring text(utf8.size(), L'\0');
  text.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                             text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string utf8(const std::wstring& text) {
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                              bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                                              nullptr)));
  return bytes;
}

std::string desktopFolder() {
  LPITEMIDLIST desktop = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop))) return {};
  char path[MAX_PATH] = {};
  const bool found = SHGetPathFromIDList(desktop, path);
  CoTaskMemFree(desktop);
  return found ? path : "";
}

// One folder per test process: ctest may run several at once on the one desktop.
std::string scratchName() { return "velmora-app-" + std::to_string(::GetCurrentProcessId()); }

bool hasClass(HWND window, const char* name) {
  char className[64] = {};
  ::GetClassNameA(window, className, sizeof className);
  return ::lstrcmpiA(className, name) == 0;
}

// A message box is a dialog of the system's class with its text control; the editor's own
// windows are dialogs of that class too, so the window that asked is left out.
HWND s_asker = nullptr;
HHOOK s_messageBoxHook = nullptr;
int s_answer = IDOK;
std::unique_ptr<MessageBoxSeen> s_lastMessageBox;

LRESULT CALLBACK answerMessageBoxes(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && window != s_asker && hasClass(window, "#32770") &&
      ::GetDlgItem(window, kMessageTextId)) {
    s_lastMessageBox = std::make_unique<MessageBoxSeen>(
        MessageBoxSeen{windowText(::GetDlgItem(window, kMessageTextId)), windowText(window),
                       ::IsWindowVisible(::GetWindow(window, GW_OWNER)) != FALSE});
    ::PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(s_answer), 0);
  }
  return ::CallNextHookEx(s_messageBoxHook, code, wParam, lParam);
}

struct WindowSearch {
  std::string title;
  HWND found = nullptr;
};

BOOL CALLBACK findVisibleTitled(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  if (!::IsWindowVisible(window) || windowText(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

// Only this thread's windows: other test programs may show windows of the same title.
HWND visibleWindowTitled(const std::string& title) {
  WindowSearch search{title};
  ::EnumThreadWindows(::GetCurrentThreadId(), findVisibleTitled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK collectStaticText(HWND child, LPARAM context) {
  const std::string text = windowText(child);
  if (hasClass(child, "Static") && !text.empty()) reinterpret_cast<std::vector<std::string>*>(context)->push_back(text);
  return TRUE;
}

std::string s_awaitedTitle;
std::function<void(HWND)> s_awaitedCheck;
UINT_PTR s_pollTimer = 0;
int s_polls = 0;

void CALLBACK pollForWindow(HWND, UINT, UINT_PTR, DWORD) {
  const HWND window = visibleWindowTitled(s_awaitedTitle);
  if (!window && ++s_polls < kMaxPolls) return;
  ::KillTimer(nullptr, s_pollTimer);
  const std::function<void(HWND)> check = std::move(s_awaitedCheck);
  if (window) {
    check(window);
    return;
  }
  ADD_FAILURE() << "no window titled " << s_awaitedTitle << " appeared";
  if (const HWND active = ::GetActiveWindow()) ::PostMessageA(active, WM_CLOSE, 0, 0);
}

}  // namespace

void whenWindowAppears(const std::string& title, std::function<void(HWND)> check) {
  s_awaitedTitle = title;
  s_awaitedCheck = std::move(check);
  s_polls = 0;
  s_pollTimer = ::SetTimer(nullptr, 0, kPollMilliseconds, pollForWindow);
}

void pressReturn() {
  queueKey(VK_RETURN);
  settle();
}

void pressEscape() { queueKey(VK_ESCAPE); }

bool isActiveModal(HWND window) { return ::GetActiveWindow() == window; }

// EndDialog hides the window; its loop ends it later.
bool dialogEnded(HWND window) { return !::IsWindowVisible(window); }

bool isSeparator(HMENU menu, int position) {
  const UINT state = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR);
}

std::vector<std::string> staticTextsOf(HWND window) {
  std::vector<std::string> texts;
  ::EnumChildWindows(window, collectStaticText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::string EditorFixture::prepareScratchFolder() {
  const std::string folder = desktopFolder() + kSeparator + scratchName();
  fs::create_directories(folder);
  return folder;
}

std::vector<std::string> EditorFixture::scratchLabelsBelowDesktop() { return {scratchName()}; }

void EditorFixture::removeScratchFolder() {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(s_folder, ignored))
    ::SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(s_folder, ignored);
}

// Selecting sends the notifications a click brings.
void EditorFixture::clickItem(HTREEITEM item) {
  ::SendMessage(control(IDC_TREE), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  settle();
}

// The Right key, as a user's, expands with the notifications; TVM_EXPAND need not send them.
void EditorFixture::expandSelected() {
  ::SendMessage(control(IDC_TREE), WM_KEYDOWN, VK_RIGHT, 0);
  settle();
}

void EditorFixture::click(int id) {
  ::SendMessage(control(id), BM_CLICK, 0, 0);
  settle();
}

// ASCII as keys; another character as the input method hands it over, replacing the selection.
void EditorFixture::typeInto(int id, const std::string& utf8) {
  const HWND edit = control(id);
  ::SetFocus(edit);
  for (const wchar_t character : wide(utf8)) {
    if (character < 0x80) {
      ::SendMessage(edit, WM_CHAR, character, 1);
    } else {
      const wchar_t text[] = {character, L'\0'};
      ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
  }
  settle();
}

std::string EditorFixture::shownText(int id) const {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control(id))) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control(id), text.data(), static_cast<int>(text.size()))));
  return utf8(text);
}

// Only Linux sets the locale's variables.
class LocaleVariables {};

TestLocale::TestLocale(const char*, unsigned codePage) : m_active(velmora::CodePage::user().number() == codePage) {}

TestLocale::~TestLocale() = default;

void EditorFixture::replaceText(int id, const std::string& utf8) {
  const HWND edit = control(id);
  ::SetFocus(edit);
  ::SendMessage(edit, EM_SETSEL, 0, -1);
  ::SendMessage(edit, WM_CLEAR, 0, 0);
  typeInto(id, utf8);
}

std::unique_ptr<MessageBoxSeen> EditorFixture::answeringMessages(const std::function<void()>& action, int answer) {
  s_asker = m_dlg ? dialog() : nullptr;
  s_answer = answer;
  s_lastMessageBox.reset();
  s_messageBoxHook = ::SetWindowsHookExA(WH_CBT, answerMessageBoxes, nullptr, ::GetCurrentThreadId());
  action();
  ::UnhookWindowsHookEx(s_messageBoxHook);
  s_messageBoxHook = nullptr;
  return std::move(s_lastMessageBox);
}

}  // namespace velmora::test
