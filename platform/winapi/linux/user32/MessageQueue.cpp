/*
 * Holds posted messages in one queue and pairs each post with a queued call on the Qt application
 * object. When the event loop runs such a call, it takes the oldest message and sends it to its
 * window. PeekMessageA reads the same queue and may remove a message first, in which case a call
 * can find the queue empty and does nothing.
 */
#include "user32/MessageQueue.h"

#include "qt/Application.h"
#include "user32/Window.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>

namespace winapi {
namespace {

std::deque<MSG>& queue() {
  static std::deque<MSG> posted;
  return posted;
}

bool matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
  if (window && message.hwnd != window) return false;
  // Only 0, 0 means no filter; otherwise both ends count, so 5, 5 takes just message 5 and 1, 0
  // takes none.
  if (filterMin == 0 && filterMax == 0) return true;
  return message.message >= filterMin && message.message <= filterMax;
}

void deliverOldest() {
  if (queue().empty()) return;  // PeekMessage took it already
  MSG message = queue().front();
  // Removed before dispatch, because the handler may run a nested event loop that would otherwise
  // deliver the same message again.
  queue().pop_front();
  MessageQueue::dispatch(message);
}

}  // namespace

void MessageQueue::post(const MSG& message) {
  ensureApplication();
  queue().push_back(message);
  QMetaObject::invokeMethod(QCoreApplication::instance(), deliverOldest, Qt::QueuedConnection);
}

bool MessageQueue::peek(MSG& message, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = queue().begin(); it != queue().end(); ++it) {
    if (!matches(*it, window, filterMin, filterMax)) continue;
    message = *it;
    if (remove) queue().erase(it);
    return true;
  }
  return false;
}

LRESULT MessageQueue::dispatch(const MSG& message) {
  if (!Window::fromHandle(message.hwnd)) return 0;
  return SendMessageA(message.hwnd, message.message, message.wParam, message.lParam);
}

}  // namespace winapi

using winapi::MessageQueue;

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted, but such a message reaches no handler: dispatch drops it, so it can
  // only be picked up by peeking in time.
  if (window && !winapi::Window::fromHandle(window)) return FALSE;
  MSG posted{window, message, wParam, lParam, 0, {0, 0}};
  MessageQueue::post(posted);
  return TRUE;
}

// Lets Qt deliver what is pending (posted messages among it), then reports what is still queued.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) {
  winapi::ensureApplication();
  MSG found{};
  // Looks without removing. If a match is waiting, events are not processed, as that would deliver
  // the message to its window before the caller gets it.
  if (!MessageQueue::peek(found, window, filterMin, filterMax, false)) {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions alone, so they are run here; otherwise objects given
    // to deleteLater, such as retired timers, could pile up in a loop that only peeks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (!MessageQueue::peek(found, window, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0)) return FALSE;
  if (msg) *msg = found;
  return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) { return msg ? MessageQueue::dispatch(*msg) : 0; }
