#include "PathSpelling.h"

namespace velmora {

std::string PathSpelling::of(const std::string& path) {
  std::string same;
  same.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // After a leading "./" that was left out, a slash would make the path absolute.
    if (path[i] == '/' && (same.ends_with('/') || (same.empty() && i > 0))) continue;
    // "./" at the start or after a slash says nothing.
    if (path[i] == '.' && (same.empty() || same.ends_with('/')) && i + 1 < path.size() && path[i + 1] == '/') {
      ++i;
      continue;
    }
    same += path[i];
  }
  return same;
}

}  // namespace velmora
