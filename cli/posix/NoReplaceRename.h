#pragma once

#include <sys/types.h>

namespace velmora {

// A rename within one opened folder that never replaces an existing name, on every file system.
// Names are relative to `folder` (AT_FDCWD: the working folder), both in the same folder.
// Where the kernel's no-replace flag is missing (FUSE FAT and exFAT, NFS, SMB, sshfs), a hard link
// then an unlink keeps the promise; where links are missing too, an exclusive claim of the new name
// that the rename then takes over. The way that works is found once per file system.
// On a file system that ignores case, another spelling of the file's own name is not taken.
class NoReplaceRename {
public:
  struct Node {
    dev_t device = 0;
    ino_t number = 0;
    bool operator==(const Node&) const = default;
  };

  // 0, or the system's error: EEXIST when `to` names another file. `source`: what `from` was
  // found to be just before, by the caller's own status call.
  [[nodiscard]] static int rename(int folder, const char* from, const char* to, const Node& source);
  // Whether a rename would meet EEXIST: `to` names a file other than `from`, or `from` under that
  // very spelling (another hard link of it).
  [[nodiscard]] static bool takenByAnother(int folder, const char* from, const char* to);
};

}  // namespace velmora
