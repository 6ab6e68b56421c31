#include "FindInfoLevel.h"

// The standard level: the basic one, which only leaves out short names, needs Windows 7.
FINDEX_INFO_LEVELS FindInfoLevel::level() { return FindExInfoStandard; }

bool FindInfoLevel::answers(DWORD) { return true; }
