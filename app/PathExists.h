// Whether a path names a file or folder at any length: the narrow file calls stop at MAX_PATH on
// Windows, where the tree's paths end too, and a longer path there is still something that exists.
#pragma once

namespace velmora {

bool existsAtAnyLength(const char* path);

}  // namespace velmora
