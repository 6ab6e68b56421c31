#include "PathSpelling.h"

#include "PathSyntax.h"

namespace velmora {

std::string PathSpelling::of(const std::string& path) {
  std::string same;
  same.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = PathSyntax::folded(path[i]);
    // After a leading "./" that was left out, a slash would make the path absolute.
    if (c == '/' && (same.ends_with('/') || (same.empty() && i > 0))) continue;
    // "./" at the start or after a slash says nothing.
    const bool startsName = same.empty() || same.ends_with('/');
    if (c == '.' && startsName && i + 1 < path.size() && PathSyntax::folded(path[i + 1]) == '/') {
      ++i;
      continue;
    }
    same += c;
  }
  return same;
}

}  // namespace velmora
