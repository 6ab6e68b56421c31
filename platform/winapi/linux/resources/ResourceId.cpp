/*
 * Compares a stored id with a Windows-style name, where MAKEINTRESOURCE(128) and "#128" both match
 * number 128 but the plain text "128" does not.
 */
#include "resources/ResourceId.h"

#include <cstdlib>
#include <strings.h>

namespace winapi {

bool ResourceId::matches(LPCSTR wanted) const {
  if (IS_INTRESOURCE(wanted)) return number == static_cast<int>(reinterpret_cast<ULONG_PTR>(wanted));
  if (wanted[0] == '#') return number == std::atoi(wanted + 1);
  return number < 0 && strcasecmp(name.c_str(), wanted) == 0;
}

}  // namespace winapi
