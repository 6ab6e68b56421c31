#include "FreeDescriptors.h"

#include <algorithm>
#include <dirent.h>
#include <sys/resource.h>

namespace velmora {

namespace {

// Left to the libraries below us, which open their own now and then (a sanitizer's pipe).
constexpr std::size_t kSpare = 2;

// The descriptors open now, counted in /proc/self/fd (less the one the count itself uses); the
// three standard ones when that cannot be read.
std::size_t openNow() {
  DIR* folder = ::opendir("/proc/self/fd");
  if (!folder) return 3;
  std::size_t entries = 0;
  while (::readdir(folder)) ++entries;
  ::closedir(folder);
  return entries > 3 ? entries - 3 : 0;  // ".", ".." and its own
}

}  // namespace

std::size_t FreeDescriptors::count() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 16;
  const auto allowed = static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, 1 << 16));
  const std::size_t taken = openNow() + kSpare;
  return allowed > taken + 2 ? allowed - taken : 2;
}

}  // namespace velmora
