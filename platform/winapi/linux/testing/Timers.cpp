// SetTimer and KillTimer for test programs (the editor sets no timer): a QTimer per window and id.
// Each tick sends WM_TIMER to the window, or calls the timer procedure when one was given. A
// window's timers are children of its widget, so they end with the window, as on Windows.
#include "qt/Application.h"
#include "user32/Window.h"

#include <windows.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <map>
#include <utility>

namespace {

using TimerKey = std::pair<HWND, UINT_PTR>;

std::map<TimerKey, QPointer<QTimer>>& timers() {
  static std::map<TimerKey, QPointer<QTimer>> all;
  return all;
}

// Timers without a window get ids of their own, as on Windows.
UINT_PTR freeId() {
  static UINT_PTR next = 1;
  while (timers().count({nullptr, next})) ++next;
  return next++;
}

DWORD tickCount() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return static_cast<DWORD>(clock.elapsed());
}

// The timer may be the one whose tick is running now, so it goes when control is back in the loop.
void retire(QTimer* timer) {
  if (!timer) return;
  timer->stop();
  timer->deleteLater();
}

}  // namespace

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  winapi::ensureApplication();
  const winapi::Window* owner = winapi::Window::fromHandle(window);
  if (window && !owner) return 0;
  if (!window) id = freeId();
  QPointer<QTimer>& timer = timers()[{window, id}];
  retire(timer);
  timer = new QTimer(owner ? owner->widget() : nullptr);
  timer->setInterval(static_cast<int>(elapse));
  QObject::connect(timer, &QTimer::timeout, [window, id, procedure] {
    if (procedure) {
      procedure(window, WM_TIMER, id, tickCount());
    } else {
      SendMessageA(window, WM_TIMER, id, 0);
    }
  });
  timer->start();
  return id;
}

// False for a timer that was never set, was killed, or ended with its window.
BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  auto found = timers().find({window, id});
  if (found == timers().end()) return FALSE;
  QTimer* timer = found->second;
  timers().erase(found);
  retire(timer);
  return timer != nullptr;
}
