#include "FileRenamer.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {

bool FileRenamer::renameWithoutReplacing(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

bool FileRenamer::takenByAnother(const char* from, const char* to) {
  struct stat source, target;
  if (::lstat(to, &target) != 0) return false;
  return ::lstat(from, &source) != 0 || source.st_dev != target.st_dev || source.st_ino != target.st_ino;
}

bool FileRenamer::isReservedName(const char*) { return false; }

}  // namespace velmora
