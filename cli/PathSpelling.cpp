#include "PathSpelling.h"

namespace velmora {

namespace {

#ifdef _WIN32
// Either slash separates, and names ignore the case of ASCII letters.
char folded(char c) { return c == '\\' ? '/' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
#else
char folded(char c) { return c; }
#endif

}  // namespace

std::string PathSpelling::of(const std::string& path) {
  std::string same;
  same.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = folded(path[i]);
    // After a leading "./" that was left out, a slash would make the path absolute.
    if (c == '/' && (same.ends_with('/') || (same.empty() && i > 0))) continue;
    // "./" at the start or after a slash says nothing.
    if (c == '.' && (same.empty() || same.ends_with('/')) && i + 1 < path.size() && folded(path[i + 1]) == '/') {
      ++i;
      continue;
    }
    same += c;
  }
  return same;
}

}  // namespace velmora
