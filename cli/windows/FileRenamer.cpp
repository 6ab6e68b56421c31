#include "FileRenamer.h"

#include "WindowsErrno.h"

#include <windows.h>

namespace velmora {

bool FileRenamer::renameWithoutReplacing(const char* from, const char* to) {
  return MoveFileExA(from, to, 0) || failWithLastError();
}

bool FileRenamer::exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Windows folders carry no write permission that a rename could be told of in advance.
int FileRenamer::folderWriteError(const char*) { return 0; }

}  // namespace velmora
