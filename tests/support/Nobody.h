// nobody (user and group 65534): the ordinary user whom tests run as root take on where root would
// be let through, as with a file nobody may write. POSIX only.
#pragma once

#include <sys/types.h>

namespace velmora::test {

class Nobody {
public:
  static constexpr uid_t kId = 65534;

  // For good, in a child process that runs the case: false when the system refuses.
  static bool become();

  // Only this thread's file access, for the object's life; nothing unless running as root. Leaving
  // root this way also drops its file capabilities, so the thread then meets permissions as nobody.
  Nobody();
  ~Nobody();
  Nobody(const Nobody&) = delete;
  Nobody& operator=(const Nobody&) = delete;

private:
  bool m_dropped;
};

}  // namespace velmora::test
