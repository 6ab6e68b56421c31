#include "FileRenamer.h"

#include "OpenedFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

const char* nameIn(const char* path) { return path + OpenedFolder::nameStart(path); }

}  // namespace

bool FileRenamer::renameWithoutReplacing(const OpenedFolder& folder, const char* from, const char* to) {
  return ::renameat2(folder.descriptor(), nameIn(from), folder.descriptor(), nameIn(to), RENAME_NOREPLACE) == 0;
}

bool FileRenamer::takenByAnother(const OpenedFolder& folder, const char* from, const char* to) {
  struct stat source, target;
  if (::fstatat(folder.descriptor(), nameIn(to), &target, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return ::fstatat(folder.descriptor(), nameIn(from), &source, AT_SYMLINK_NOFOLLOW) != 0 ||
         source.st_dev != target.st_dev || source.st_ino != target.st_ino;
}

int FileRenamer::folderWriteError(const OpenedFolder& folder) {
  return ::faccessat(folder.descriptor(), ".", W_OK | X_OK, 0) == 0 ? 0 : errno;
}

bool FileRenamer::isReservedName(const char*) { return false; }

}  // namespace velmora
