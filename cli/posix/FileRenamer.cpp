/*
 * Renames within one opened folder by handing its descriptor and the bare names to
 * NoReplaceRename, whose returned error codes become a bool and errno here.
 */
#include "FileRenamer.h"

#include "NoReplaceRename.h"
#include "OpenedFolder.h"

#include <cerrno>
#include <unistd.h>

namespace velmora {

namespace {

// The descriptor already stands for the folder, so "a/b.avi" is passed on as "b.avi".
const char* nameIn(const char* path) { return path + OpenedFolder::nameStart(path); }

}  // namespace

bool FileRenamer::renameWithoutReplacing(const OpenedFolder& folder, const char* from, const char* to,
                                         const NodeIdentity& source) {
  const int error = NoReplaceRename::rename(folder.descriptor(), nameIn(from), nameIn(to),
                                            {static_cast<dev_t>(source.volume), static_cast<ino_t>(source.node)});
  if (error) errno = error;
  return error == 0;
}

bool FileRenamer::takenByAnother(const OpenedFolder& folder, const char* from, const char* to) {
  return NoReplaceRename::takenByAnother(folder.descriptor(), nameIn(from), nameIn(to));
}

int FileRenamer::folderWriteError(const OpenedFolder& folder) {
  // Changing a folder's entries takes both write and search permission on it.
  return ::faccessat(folder.descriptor(), ".", W_OK | X_OK, 0) == 0 ? 0 : errno;
}

bool FileRenamer::isReservedName(const char*) { return false; }

}  // namespace velmora
