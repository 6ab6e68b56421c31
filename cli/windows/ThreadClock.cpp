/*
 * Measures the processor time the calling thread has used, kernel and user together, in seconds; a
 * failed query gives 0.
 */
#include "ThreadClock.h"

#include <windows.h>

namespace velmora {

double ThreadClock::processorSeconds() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // 10,000,000 ticks make one second.
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns ticks
}

}  // namespace velmora
