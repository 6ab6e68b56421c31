#include "FolderReader.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

struct FolderReader::State {
  DIR* folder = nullptr;
  Identity left;  // the folder's identity when it was released
  int readError = 0;
};

namespace {

std::atomic<std::size_t> openFolders{0};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

DIR* openFolder(int fd) {
  if (fd < 0) return nullptr;
  DIR* folder = ::fdopendir(fd);
  if (!folder) ::close(fd);
  if (folder) ++openFolders;
  return folder;
}

void closeFolder(DIR*& folder) {
  if (!folder) return;
  ::closedir(folder);
  folder = nullptr;
  --openFolders;
}

bool isDots(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// What an entry whose status call failed is reported with, as find -L reports it: a link that
// leads nowhere or round in a loop, or any failure but that of an entry gone meanwhile (0).
int entryError(int folderFd, const char* name) {
  const int error = errno;
  if (error != ENOENT) return error;
  struct stat status;
  const bool isLink = ::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
  return isLink ? error : 0;
}

// False for entries that are neither a file nor a folder, and for those that cannot be looked at,
// which get their error.
bool classify(int folderFd, const dirent& entry, bool& isFolder, int& error) {
  error = 0;
  if (entry.d_type == DT_DIR || entry.d_type == DT_REG) {
    isFolder = entry.d_type == DT_DIR;
    return true;
  }
  // Links and file systems that do not report types: look at what the name leads to.
  struct stat status;
  if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) {
    error = entryError(folderFd, entry.d_name);
    return false;
  }
  isFolder = S_ISDIR(status.st_mode);
  return isFolder || S_ISREG(status.st_mode);
}

}  // namespace

FolderReader::FolderReader() : m_state(std::make_unique<State>()) {}

FolderReader::~FolderReader() { closeFolder(m_state->folder); }

bool FolderReader::open(const FolderReader* parent, const char* name, const char* path) {
  m_state->folder =
      openFolder(parent ? ::openat(::dirfd(parent->m_state->folder), name, kFolderFlags) : ::open(path, kFolderFlags));
  return m_state->folder != nullptr;
}

void FolderReader::release() {
  if (!m_state->folder) return;
  if (!identity(m_state->left)) m_state->left = {};
  closeFolder(m_state->folder);
}

bool FolderReader::reopen(const FolderReader& inner) {
  if (!inner.isOpen()) {
    errno = EBADF;
    return false;
  }
  m_state->folder = openFolder(::openat(::dirfd(inner.m_state->folder), "..", kFolderFlags));
  if (!m_state->folder) return false;
  Identity now;
  if (identity(now) && now == m_state->left) return true;
  release();
  errno = ESTALE;  // moved while we were inside it
  return false;
}

bool FolderReader::isOpen() const { return m_state->folder != nullptr; }

std::size_t FolderReader::openCount() { return openFolders; }

FilePlace FolderReader::place(const char* path, const char* name) const {
  return FilePlace(path, ::dirfd(m_state->folder), name);
}

bool FolderReader::identity(Identity& id) const {
  struct stat status;
  if (::fstat(::dirfd(m_state->folder), &status) != 0 || status.st_ino == 0) return false;
  id = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  return true;
}

// readdir tells its end from its failure only by errno.
bool FolderReader::next(const char*& name, bool& isFolder, int& entryError) {
  if (!m_state->folder) return false;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(m_state->folder);
    if (!entry) {
      m_state->readError = errno;
      return false;
    }
    if (isDots(entry->d_name)) continue;
    if (!classify(::dirfd(m_state->folder), *entry, isFolder, entryError) && !entryError) continue;
    name = entry->d_name;
    return true;
  }
}

int FolderReader::readError() const { return m_state->readError; }

}  // namespace velmora
