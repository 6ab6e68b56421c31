#include "FileRenamer.h"

#include "NoReplaceRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool FileRenamer::renameWithoutReplacing(const char* from, const char* to) {
  const int error = NoReplaceRename::rename(AT_FDCWD, from, to);
  if (error) errno = error;
  return error == 0;
}

bool FileRenamer::takenByAnother(const char* from, const char* to) {
  return NoReplaceRename::takenByAnother(AT_FDCWD, from, to);
}

int FileRenamer::folderWriteError(const char* path) {
  const std::string whole(path);
  const std::size_t slash = whole.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool FileRenamer::isReservedName(const char*) { return false; }

}  // namespace velmora
