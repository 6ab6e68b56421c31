/*
 * Treats the slash as the only special byte, so a backslash or colon is an ordinary part of a
 * name.
 */
#include "PathSyntax.h"

namespace velmora {

char PathSyntax::separator() { return '/'; }

bool PathSyntax::endsWithSeparator(std::string_view path) { return path.ends_with('/'); }

std::size_t PathSyntax::nameStart(std::string_view path) {
  const std::size_t separator = path.rfind('/');
  // A path that ends in a slash gives path.size(), an empty name.
  return separator == std::string_view::npos ? 0 : separator + 1;
}

bool PathSyntax::allowedInName(char c) { return c != '/'; }

bool PathSyntax::namesIgnoreCase() { return false; }

char PathSyntax::folded(char c) { return c; }

}  // namespace velmora
