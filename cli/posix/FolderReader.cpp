#include "FolderReader.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

struct FolderReader::State {
  DIR* folder = nullptr;
};

namespace {

bool isDots(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// The error of a link that leads nowhere or round in a loop, as find -L reports it; 0 otherwise.
int brokenLinkError(int folderFd, const char* name) {
  const int error = errno;
  struct stat status;
  const bool isLink = ::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
  return isLink && (error == ENOENT || error == ELOOP) ? error : 0;
}

// False for entries that are neither a file nor a folder, and for broken links, which get their error.
bool classify(int folderFd, const dirent& entry, bool& isFolder, int& linkError) {
  linkError = 0;
  if (entry.d_type == DT_DIR || entry.d_type == DT_REG) {
    isFolder = entry.d_type == DT_DIR;
    return true;
  }
  // Links and file systems that do not report types: look at what the name leads to.
  struct stat status;
  if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) {
    linkError = brokenLinkError(folderFd, entry.d_name);
    return false;
  }
  isFolder = S_ISDIR(status.st_mode);
  return isFolder || S_ISREG(status.st_mode);
}

}  // namespace

FolderReader::FolderReader() : m_state(std::make_unique<State>()) {}

FolderReader::~FolderReader() {
  if (m_state->folder) ::closedir(m_state->folder);
}

bool FolderReader::open(const FolderReader* parent, const char* name, const char* path) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
  const int fd = parent ? ::openat(::dirfd(parent->m_state->folder), name, flags) : ::open(path, flags);
  if (fd < 0) return false;
  m_state->folder = ::fdopendir(fd);
  if (!m_state->folder) ::close(fd);
  return m_state->folder != nullptr;
}

FilePlace FolderReader::place(const char* path, const char* name) const {
  return FilePlace(path, ::dirfd(m_state->folder), name);
}

bool FolderReader::identity(Identity& id) const {
  struct stat status;
  if (::fstat(::dirfd(m_state->folder), &status) != 0 || status.st_ino == 0) return false;
  id = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  return true;
}

bool FolderReader::next(const char*& name, bool& isFolder, int& linkError) {
  while (const dirent* entry = ::readdir(m_state->folder)) {
    if (isDots(entry->d_name)) continue;
    if (!classify(::dirfd(m_state->folder), *entry, isFolder, linkError) && !linkError) continue;
    name = entry->d_name;
    return true;
  }
  return false;
}

}  // namespace velmora
