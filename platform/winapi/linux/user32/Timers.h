// SetTimer and KillTimer: a QTimer per window and id. Each tick sends WM_TIMER to the window, or
// calls the timer procedure when one was given.
#pragma once

#include <windows.h>

namespace winapi {

class Timers {
public:
  static UINT_PTR set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
  static bool kill(HWND window, UINT_PTR id);
  // When a window is destroyed.
  static void killAll(HWND window);
};

}  // namespace winapi
