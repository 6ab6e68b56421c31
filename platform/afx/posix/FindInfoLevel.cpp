/*
 * Names the find level in use and accepts attribute masks made only of the directory and hidden
 * bits; an empty mask passes too.
 */
#include "FindInfoLevel.h"

FINDEX_INFO_LEVELS FindInfoLevel::level() { return FindExInfoKindOnly; }

bool FindInfoLevel::answers(DWORD attributeMask) {
  return (attributeMask & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0;
}
