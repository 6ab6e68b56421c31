#include "TagFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace velmora {

static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace {

// A writer's own read of the tail need not cost an access-time update on top of the write; only
// the file's owner may ask for that.
int openSkippingAccessTime(int folder, const char* name, int mode) {
#ifdef O_NOATIME
  const int fd = ::openat(folder, name, mode | O_NOATIME);
  if (fd >= 0 || errno != EPERM) return fd;
#endif
  return ::openat(folder, name, mode);
}

}  // namespace

bool TagFile::open(const FilePlace& place, Access access) {
  // No O_CREAT: a missing file stays missing. O_NONBLOCK keeps a named pipe from hanging us.
  const int mode = (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const bool inFolder = place.folder != FilePlace::kNoFolder;
  const int folder = inFolder ? place.folder : AT_FDCWD;
  const char* name = inFolder ? place.name : place.path;
  const int fd = access == Access::Read ? ::openat(folder, name, mode) : openSkippingAccessTime(folder, name, mode);
  if (fd < 0) return false;
  m_handle = fd;
  return true;
}

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kRecentNanoseconds = 2 * kNanosecondsPerSecond;

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

TagFile::Stamp stampOf(const struct stat& status) { return {status.st_size, nanoseconds(status.st_ctim)}; }

}  // namespace

bool TagFile::regularFileSize(std::int64_t& size, bool& writeProtected, Stamp* stamp) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  size = status.st_size;
  writeProtected = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (stamp) *stamp = stampOf(status);
  return true;
}

bool TagFile::changedSince(const Stamp& before) const {
  struct stat status;
  return ::fstat(static_cast<int>(m_handle), &status) != 0 || stampOf(status) != before;
}

bool TagFile::isRecent(const Stamp& stamp) {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now) - stamp.changed < kRecentNanoseconds;
}

std::int64_t TagFile::readAt(std::int64_t offset, void* buffer, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(static_cast<int>(m_handle), static_cast<char*>(buffer) + done, size - done,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

std::size_t TagFile::writeAt(std::int64_t offset, const void* buffer, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::pwrite(static_cast<int>(m_handle), static_cast<const char*>(buffer) + done, size - done,
                                 static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

std::size_t TagFile::append(const void* buffer, std::size_t size, std::int64_t& at) const {
  const int fd = static_cast<int>(m_handle);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;
    if (put <= 0) break;
    // The offset of a descriptor in append mode ends where its write did.
    if (done == 0) at = ::lseek(fd, 0, SEEK_CUR) - put;
    done += static_cast<std::size_t>(put);
  }
  const int error = errno;
  ::fcntl(fd, F_SETFL, flags);
  errno = error;
  return done;
}

bool TagFile::truncate(std::int64_t size) const {
  return ::ftruncate(static_cast<int>(m_handle), static_cast<off_t>(size)) == 0;
}

bool TagFile::tryLockExclusive() const {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  constexpr int kTakeLock = F_OFD_SETLK;  // owned by this open file, not by the process
#else
  constexpr int kTakeLock = F_SETLK;
#endif
  while (::fcntl(static_cast<int>(m_handle), kTakeLock, &whole) != 0)
    if (errno != EINTR) return false;
  return true;
}

namespace {
constexpr const char* kNoteName = "user.velmora.pending";
}  // namespace

bool TagFile::readNote(std::string& note) const {
  char bytes[512];
  const ssize_t size = ::fgetxattr(static_cast<int>(m_handle), kNoteName, bytes, sizeof bytes);
  if (size < 0) return false;
  note.assign(bytes, static_cast<std::size_t>(size));
  return true;
}

bool TagFile::writeNote(const std::string& note) const {
  return ::fsetxattr(static_cast<int>(m_handle), kNoteName, note.data(), note.size(), 0) == 0;
}

bool TagFile::removeNote() const { return ::fremovexattr(static_cast<int>(m_handle), kNoteName) == 0; }

bool TagFile::readTimes(Times& times) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return false;
  times = {{status.st_atim.tv_sec, status.st_atim.tv_nsec}, {status.st_mtim.tv_sec, status.st_mtim.tv_nsec}};
  return true;
}

bool TagFile::writeTimes(const Times& times) const {
  const timespec set[2] = {{static_cast<time_t>(times.access.seconds), times.access.nanoseconds},
                           {static_cast<time_t>(times.modification.seconds), times.modification.nanoseconds}};
  return ::futimens(static_cast<int>(m_handle), set) == 0;
}

bool TagFile::close() {
  const int fd = static_cast<int>(m_handle);
  m_handle = kNoHandle;
  return ::close(fd) == 0;
}

// A second descriptor on the same open file description keeps its lock past the first close,
// which still flushes (network and FUSE file systems report their write errors there). Without
// one the file is only closed: an undo without the lock could overwrite another writer.
bool TagFile::closeOrUndo(const std::function<void(const TagFile&)>& undo) {
  TagFile keeper;
  keeper.m_handle = ::fcntl(static_cast<int>(m_handle), F_DUPFD_CLOEXEC, 0);
  if (close()) return true;
  const int error = errno;
  if (keeper.isOpen()) undo(keeper);
  errno = error;
  return false;
}

}  // namespace velmora
