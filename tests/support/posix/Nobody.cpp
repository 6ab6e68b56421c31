/*
 * Gives up root, either for the whole process or for one thread's file access.
 */
#include "Nobody.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace velmora::test {

// The group goes first: once the user is changed, the process may no longer change its group.
bool Nobody::become() { return ::setgid(kId) == 0 && ::setuid(kId) == 0; }

Nobody::Nobody() : m_dropped(::geteuid() == 0) {
  if (m_dropped) ::setfsuid(kId);
}

Nobody::~Nobody() {
  if (m_dropped) ::setfsuid(0);
}

}  // namespace velmora::test
