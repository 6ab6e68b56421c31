#include "OpenedFolder.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmora {

namespace {

// Only to be opened relative to: no right to list the folder is needed, as for a path.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Set once a kernel (or a filter in front of it) has been found without openat2.
std::atomic<bool> withoutOpenat2{false};

void closeKeepingErrno(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

// O_NOFOLLOW with O_PATH opens a link itself, which O_DIRECTORY then refuses as no folder.
int openStep(int at, const std::string& name) {
  const int fd = ::openat(at, name.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd >= 0 || (errno != ENOTDIR && errno != ELOOP)) return fd;
  struct stat status;
  if (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) errno = ELOOP;
  return -1;
}

// What openat2 with RESOLVE_NO_SYMLINKS does, one folder at a time; ".." is the parent of the
// folder reached, as the kernel's own walk takes it.
int openStepByStep(const std::string& path) {
  int at = ::open(path.starts_with('/') ? "/" : ".", kFolderFlags);
  std::size_t start = 0;
  while (at >= 0 && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    const int next = openStep(at, name);
    closeKeepingErrno(at);
    at = next;
  }
  return at;
}

// Errors that say the call is missing or its flags unknown, not that the path failed.
bool isMissingCall(int error) { return error == ENOSYS || error == EPERM || error == EINVAL || error == E2BIG; }

int openWithoutLinks(const std::string& path) {
  if (!withoutOpenat2) {
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.empty() ? "." : path.c_str(), &how, sizeof how);
    if (fd >= 0 || !isMissingCall(errno)) return static_cast<int>(fd);
    withoutOpenat2 = true;
  }
  return openStepByStep(path);
}

}  // namespace

std::intptr_t OpenedFolder::open(const std::string& folderPath, Links links) {
  errno = 0;
  if (links == Links::Refuse) return openWithoutLinks(folderPath);
  return ::open(folderPath.empty() ? "." : folderPath.c_str(), kFolderFlags);
}

// A path that ends with a separator names the folder itself, which a writer then refuses as one.
FilePlace OpenedFolder::place(const char* path) const {
  const char* name = path + nameStart(path);
  return FilePlace(path, descriptor(), *name ? name : ".", m_links);
}

void OpenedFolder::close() {
  if (m_handle != kNotOpen) ::close(static_cast<int>(m_handle));
  m_handle = kNotOpen;
}

bool OpenedFolder::readIdentity(std::uint64_t& volume, std::uint64_t& node) const {
  struct stat status;
  if (m_handle == kNotOpen || ::fstat(static_cast<int>(m_handle), &status) != 0) return false;
  volume = static_cast<std::uint64_t>(status.st_dev);
  node = static_cast<std::uint64_t>(status.st_ino);
  return true;
}

}  // namespace velmora
