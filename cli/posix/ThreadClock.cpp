/*
 * Reads the calling thread's processor-time clock and returns it as fractional seconds.
 */
#include "ThreadClock.h"

#include <ctime>

namespace velmora {

double ThreadClock::processorSeconds() {
  timespec time{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

}  // namespace velmora
