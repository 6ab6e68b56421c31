/*
 * Runs Windows timers on QTimers kept in a map ordered by window, then id. Setting a timer under
 * an existing key replaces the old one, and killing it takes it out of the map. In both cases the
 * QTimer is stopped at once but deleted later from the event loop, so a timer procedure may reset
 * or kill its own timer.
 */
#include "user32/Timers.h"

#include "qt/Application.h"

#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>

namespace winapi {
namespace {

using TimerKey = std::pair<HWND, UINT_PTR>;

std::map<TimerKey, std::unique_ptr<QTimer>>& timers() {
  static std::map<TimerKey, std::unique_ptr<QTimer>> all;
  return all;
}

// Timers without a window get ids of their own, as on Windows.
UINT_PTR freeId() {
  static UINT_PTR next = 1;
  while (timers().count({nullptr, next})) ++next;
  // Moves past the id it hands out, so an id just killed is not given to the next timer.
  return next++;
}

DWORD tickCount() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return static_cast<DWORD>(clock.elapsed());
}

// The timer may be the one whose tick is running now, so it goes when control is back in the loop.
void retire(std::unique_ptr<QTimer>& timer) {
  if (!timer) return;
  timer->stop();
  // release() gives up ownership first, or the unique_ptr would delete the timer as well.
  timer.release()->deleteLater();
}

}  // namespace

UINT_PTR Timers::set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  ensureApplication();
  // The caller's id is ignored without a window, so this makes a new timer and never replaces one;
  // the returned id is needed to kill it.
  if (!window) id = freeId();
  auto& timer = timers()[{window, id}];
  retire(timer);
  timer = std::make_unique<QTimer>();
  timer->setInterval(static_cast<int>(elapse));
  QObject::connect(timer.get(), &QTimer::timeout, [window, id, procedure] {
    if (procedure) {
      procedure(window, WM_TIMER, id, tickCount());
    } else {
      SendMessageA(window, WM_TIMER, id, 0);
    }
  });
  timer->start();
  return id;
}

bool Timers::kill(HWND window, UINT_PTR id) {
  auto found = timers().find({window, id});
  if (found == timers().end()) return false;
  retire(found->second);
  timers().erase(found);
  return true;
}

void Timers::killAll(HWND window) {
  // Ids are unsigned, so {window, 0} sorts before the window's other keys and its timers follow in
  // one run.
  for (auto it = timers().lower_bound({window, 0}); it != timers().end() && it->first.first == window;) {
    retire(it->second);
    it = timers().erase(it);
  }
}

}  // namespace winapi

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  return winapi::Timers::set(window, id, elapse, timerProc);
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) { return winapi::Timers::kill(window, id); }
