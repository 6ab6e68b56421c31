// Posted messages. Each posted message is delivered from the Qt event loop in posting order, so
// modal loops see them; PeekMessage can take them first.
#pragma once

#include <windows.h>

namespace winapi {

class MessageQueue {
public:
  static void post(const MSG& message);
  // The first posted message for the window (any with null) within the range (0, 0 = all).
  static bool peek(MSG& message, HWND window, UINT filterMin, UINT filterMax, bool remove);
  static LRESULT dispatch(const MSG& message);
};

}  // namespace winapi
