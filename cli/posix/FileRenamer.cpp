#include "FileRenamer.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {

bool FileRenamer::renameWithoutReplacing(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

bool FileRenamer::exists(const char* path) {
  struct stat status;
  return ::lstat(path, &status) == 0;
}

}  // namespace velmora
