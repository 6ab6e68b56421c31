// What "read-only" means for a file on Linux, for every layer that asks. Windows keeps the
// answer itself, as the file's read-only attribute.
#pragma once

#include <sys/stat.h>

namespace velmora {

class ReadOnly {
public:
  // No write permission for anyone: refused to every caller, root included.
  static bool forEveryone(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

  // The read-only attribute: for everyone, or this caller may not write (a mount, an owner, a
  // security module). callerMayWrite() is asked only when the mode bits leave it open, since
  // it may cost a system call.
  template <typename CallerMayWrite>
  static bool attribute(mode_t mode, CallerMayWrite callerMayWrite) {
    return forEveryone(mode) || !callerMayWrite();
  }
};

}  // namespace velmora
