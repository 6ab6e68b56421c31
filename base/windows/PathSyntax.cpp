/*
 * Reads either slash as a separator but hands out only the backslash.
 */
#include "PathSyntax.h"

namespace velmora {

char PathSyntax::separator() { return '\\'; }

bool PathSyntax::endsWithSeparator(std::string_view path) { return path.ends_with('\\') || path.ends_with('/'); }

std::size_t PathSyntax::nameStart(std::string_view path) {
  // "C:a.avi" gives 2, just after the colon, although endsWithSeparator("C:") is false.
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

bool PathSyntax::allowedInName(char c) { return std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos; }

bool PathSyntax::namesIgnoreCase() { return true; }

// "C:\A" folds to "c:/a"; bytes past ASCII pass unchanged, so accented letters still differ by
// case.
char PathSyntax::folded(char c) { return c == '\\' ? '/' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace velmora
