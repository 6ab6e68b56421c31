/*
 * Existence is judged by whether the wide attribute call succeeds on widePath's result.
 */
#include "PathExists.h"

#include <windows.h>

#include "WidePath.h"

namespace velmora {

bool existsAtAnyLength(const char* path) {
  return ::GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace velmora
