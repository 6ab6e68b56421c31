#pragma once

#include <string>

namespace velmora {

// Windows only. The wide form of a narrow path, for the wide calls, which alone reach paths longer
// than MAX_PATH (Wine and Windows without the long-path policy limit the narrow ones): converted
// from the ANSI code page and, when the whole path is that long, made absolute with the \\?\ prefix.
// Shorter paths are only converted, so the system treats them exactly as the narrow calls would.
std::wstring widePath(const char* path);

// A name the wide calls gave, back in the ANSI code page.
std::string narrowName(const wchar_t* name);

// Whether `handle`, opened with FILE_FLAG_OPEN_REPARSE_POINT, is the very file or folder `path`
// names with no symbolic link or junction on the way: it is no reparse point itself, and its
// final path is `path` made absolute (a short 8.3 spelling fails that, on the safe side). Where
// the system gives no final path, no folder of the path may be a reparse point.
bool isReachedWithoutLinks(void* handle, const char* path);

}  // namespace velmora
