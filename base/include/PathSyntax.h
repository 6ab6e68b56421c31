#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// How the system spells a path: its separators, the bytes a name may not hold and when two
// spellings name the same file. Both programs follow it (the editor through afx's PathRules.h).
// One implementation per system (posix/, windows/).
namespace PathSyntax {

// Longer in bytes than any path a system we run on takes: Windows' 32,767 UTF-16 units, each 3
// bytes of UTF-8 at most (Linux stops at 4,096).
inline constexpr std::size_t kLongestPath = 32767 * 3;

// The separator the companion puts between a folder and a name.
char separator();
bool endsWithSeparator(std::string_view path);
// Where the last name of path starts: after its last separator (on Windows also after a drive's colon).
std::size_t nameStart(std::string_view path);
// Whether a name of a file may hold c.
bool allowedInName(char c);
// Whether two names that differ only in case name one file: on Windows, not on Linux.
bool namesIgnoreCase();
// c as it compares: on Windows both slashes are one and ASCII letters ignore case.
char folded(char c);
// Where the extension of a name starts, at its last dot; the name's size when it has none,
// as for a name that only starts with a dot. The same on every system.
inline std::size_t extensionStart(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

}  // namespace PathSyntax

}  // namespace velmora
