// A mounted volume, as /proc/self/mountinfo lists it.
#pragma once

#include <string>

namespace winapi {

struct Mount {
  std::string root;    // the mount point ending with "/"
  std::string source;  // the device, e.g. /dev/sda1
};

}  // namespace winapi
