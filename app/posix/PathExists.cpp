#include "PathExists.h"

#include <windows.h>

namespace velmora {

// The services here take a path of any length the system does.
bool existsAtAnyLength(const char* path) { return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace velmora
