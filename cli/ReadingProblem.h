#pragma once

#include <string>

namespace velmora {

class TagReading;

// A file that ends with the magic but has no room for a whole trailer before it.
inline constexpr const char* kTooShortForATag = "ends with the tag's magic but is shorter than a tag";

// What a reading that did not learn the file's tag says to the user: the bare reason when the
// path leads to no file, else "cannot read the tag: ..." (or that it changed while being read).
std::string readingProblem(const TagReading& reading);
// True when the path itself leads nowhere (missing, too long, a loop of links).
bool isPathProblem(const TagReading& reading);

}  // namespace velmora
