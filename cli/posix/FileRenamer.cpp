/*
 * Renames without overwriting, and answers the questions around a rename.
 */
#include "FileRenamer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool FileRenamer::renameWithoutReplacing(const char* from, const char* to) {
  // The kernel checks and renames in one step, so a file appearing in between is not lost.
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

bool FileRenamer::takenByAnother(const char* from, const char* to) {
  struct stat source, target;
  if (::lstat(to, &target) != 0) return false;
  // Two names of one file are not a clash; an unreadable source counts as one.
  return ::lstat(from, &source) != 0 || source.st_dev != target.st_dev || source.st_ino != target.st_ino;
}

int FileRenamer::folderWriteError(const char* path) {
  const std::string whole(path);
  const std::size_t slash = whole.rfind('/');
  // "a.avi" gives ".", "/a.avi" gives "/".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool FileRenamer::isReservedName(const char*) { return false; }

}  // namespace velmora
