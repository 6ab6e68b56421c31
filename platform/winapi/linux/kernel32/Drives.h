// The mounted volumes of real storage, which stand for Windows drives: the root first, pseudo
// file systems (proc, sysfs, cgroup, tmpfs, overlay below the root, squashfs, ...) left out.
#pragma once

#include "kernel32/Mount.h"

#include <string>
#include <vector>

namespace winapi {

class Drives {
public:
  // Read from /proc/self/mountinfo each time: volumes come and go while the program runs.
  static std::vector<Mount> storageVolumes();
  // The volume label of the drive whose root is `root`, else the root itself; empty when `root`
  // is no drive root.
  static std::string driveLabel(const std::string& root);
};

}  // namespace winapi
