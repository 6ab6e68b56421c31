// Helpers for tests written against the Windows services alone: a dialog procedure that records
// what reaches it, a modal run with a script played inside its loop, keys and message pumping.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "UserInput.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

using velmora::test::queueKey;
using velmora::test::queueWith;
using velmora::test::settle;
using velmora::test::windowText;

// Template ids of services_test.rc.
constexpr int kTestDialog = 300;
constexpr int kPopupDialog = 301;
constexpr int kBrokenDialog = 302;
constexpr int kDefaultButtonDialog = 303;  // an edit, then a default push button that is not IDOK
constexpr int kGo = 20;
constexpr int kEdit = 11, kCombo = 12, kCheck = 13, kSave = 14, kText = 15, kIcon = 16;

// Makes the dialog the one that gets the keys typed (on Windows, the foreground window's).
inline void takeKeys(HWND dialog) {
#ifdef _WIN32
  SetForegroundWindow(dialog);
#else
  (void)dialog;
#endif
}

// Keys reach the dialog's controls once it is shown with the focus on one of them (the focus is
// always in the active window).
inline bool hasKeys(HWND dialog) {
  if (!IsWindowVisible(dialog)) return false;
  for (HWND window = GetFocus(); window; window = GetParent(window)) {
    if (window == dialog) return true;
  }
  return false;
}

// How long a dialog may take to be shown with the keys before its test fails.
constexpr std::chrono::seconds kShowTimeout{10};

inline std::chrono::steady_clock::time_point showDeadline() {
  return std::chrono::steady_clock::now() + kShowTimeout;
}

// Whether to stop waiting for a dialog to have the keys; the test then fails, saying so.
inline bool giveUpOnKeys(std::chrono::steady_clock::time_point deadline) {
  if (std::chrono::steady_clock::now() < deadline) return false;
  ADD_FAILURE() << "the dialog was not shown with the keys within " << kShowTimeout.count() << " s";
  return true;
}

struct Command {
  WORD id;
  WORD code;
  HWND control;
};

// Records the messages a dialog procedure gets; its handler (if any) decides what is handled.
class RecordingDialog {
public:
  using Handler = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

  explicit RecordingDialog(Handler handler = {}) : m_handler(std::move(handler)) { current() = this; }
  ~RecordingDialog() { current() = nullptr; }

  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    RecordingDialog* self = current();
    if (!self) return FALSE;
    self->record(message, wParam, lParam);
    if (message == WM_TIMER && wParam == kScriptTimer) {
      self->playWhenShown(dialog);
      return TRUE;
    }
    BOOL handled = self->m_handler ? self->m_handler(dialog, message, wParam, lParam) : message == WM_INITDIALOG;
    if (message == WM_INITDIALOG && self->whenOpen) self->awaitShown(dialog);
    return handled;
  }

  // Played inside the modal loop once the dialog is shown with the keys (see runModal).
  std::function<void(HWND)> whenOpen;

  std::vector<UINT> messages;  // WM_INITDIALOG, WM_COMMAND, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY in order
  std::vector<Command> commands;
  std::vector<WPARAM> systemCommands;
  LPARAM initParam = 0;
  HWND initFocus = nullptr;

private:
  static constexpr UINT_PTR kScriptTimer = 0x5C;

  void awaitShown(HWND dialog) {
    m_showDeadline = showDeadline();
    SetTimer(dialog, kScriptTimer, 0, NULL);
  }

  // A modal loop shows its dialog once its queue is empty, or after a timer message: under load
  // the first tick can come before the dialog is shown, so each tick looks again.
  void playWhenShown(HWND dialog) {
    if (IsWindowVisible(dialog)) takeKeys(dialog);
    if (!hasKeys(dialog) && !giveUpOnKeys(m_showDeadline)) return;
    KillTimer(dialog, kScriptTimer);
    whenOpen(dialog);
  }

  static RecordingDialog*& current() {
    static RecordingDialog* recording = nullptr;
    return recording;
  }

  void record(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && isFocusNotification(wParam)) return;
    switch (message) {
      case WM_INITDIALOG:
        initParam = lParam;
        initFocus = reinterpret_cast<HWND>(wParam);
        break;
      case WM_COMMAND:
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        break;
      case WM_SYSCOMMAND:
        systemCommands.push_back(wParam);
        break;
      case WM_CLOSE:
      case WM_DESTROY:
        break;
      default:
        return;
    }
    messages.push_back(message);
  }

  // Windows tells a dialog when its edit and combo boxes gain or lose the focus, and a combo box
  // that loses it or whose dialog closes says its selection is to be ignored (CBN_SELENDCANCEL);
  // no test here is about that, and ours do not.
  static bool isFocusNotification(WPARAM wParam) {
#ifdef _WIN32
    const WORD code = HIWORD(wParam);
    return code == EN_SETFOCUS || code == EN_KILLFOCUS || code == CBN_SETFOCUS || code == CBN_KILLFOCUS ||
           code == CBN_SELENDCANCEL;
#else
    (void)wParam;
    return false;
#endif
  }

  Handler m_handler;
  std::chrono::steady_clock::time_point m_showDeadline;
};

// A modeless dialog is active and focused once the window system has handled its showing.
inline void awaitKeys(HWND dialog) {
  const auto deadline = showDeadline();
  while (!hasKeys(dialog) && !giveUpOnKeys(deadline)) {
    settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Keys typed, handled before the call returns.
inline void settleKeys() {
#ifdef _WIN32
  settle();
#endif
}

inline void pressKey(BYTE key) {
  queueKey(key);
  settleKeys();
}

inline void pressWith(BYTE modifier, BYTE key) {
  queueWith(modifier, key);
  settleKeys();
}

// Letters (typed lower case), digits and spaces.
inline void typeText(const std::string& text) {
  for (char c : text) pressKey(static_cast<BYTE>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
}

// The test template as a shown modeless dialog with a recording procedure, for as long as it lives.
class ShownTestDialog {
public:
  ShownTestDialog()
      : m_dialog(CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kTestDialog), NULL,
                                    RecordingDialog::procedure, 0)) {
    ShowWindow(m_dialog, SW_SHOW);
    takeKeys(m_dialog);
    awaitKeys(m_dialog);
  }
  ~ShownTestDialog() { DestroyWindow(m_dialog); }
  ShownTestDialog(const ShownTestDialog&) = delete;
  ShownTestDialog& operator=(const ShownTestDialog&) = delete;

  HWND handle() const { return m_dialog; }
  HWND item(int id) const { return GetDlgItem(m_dialog, id); }
  LRESULT send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageA(item(id), message, wParam, lParam);
  }

private:
  HWND m_dialog;
};

// Runs a modal dialog and plays the script inside its loop, once the dialog is shown with the keys.
inline INT_PTR runModal(int templateId, RecordingDialog& recording, std::function<void(HWND)> script,
                        HWND owner = NULL, LPARAM initParam = 0) {
  recording.whenOpen = std::move(script);
  return DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(templateId), owner, RecordingDialog::procedure,
                         initParam);
}

}  // namespace services_test
