#pragma once

#include <string>

namespace velmora {

class TagReading;

// What a reading that did not learn the file's tag says to the user: the bare reason when the
// path leads to no file, else "cannot read the tag: ..." (or that it changed while being read).
std::string readingProblem(const TagReading& reading);
// True when the path itself leads nowhere (missing, too long, a loop of links).
bool isPathProblem(const TagReading& reading);

}  // namespace velmora
