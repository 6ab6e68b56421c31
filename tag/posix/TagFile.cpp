#include "TagFile.h"

#include "ReadOnly.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace velmora {

static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace {

using Operation = FileError::Operation;

// What the call that just failed left in errno, taken at once.
FileError failed(Operation operation) { return {operation, errno}; }
FileError unlessFailed(bool succeeded, Operation operation) { return succeeded ? FileError{} : failed(operation); }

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

FileError TagFile::open(const FilePlace& place, Access access) {
  // No O_CREAT: a missing file stays missing. O_NONBLOCK keeps a named pipe from hanging us.
  const int noFollow = place.links == FilePlace::Links::Refuse ? O_NOFOLLOW : 0;
  const int mode = (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | noFollow;
  const bool inFolder = place.folder != FilePlace::kNoFolder;
  const int folder = inFolder ? place.folder : AT_FDCWD;
  const char* name = inFolder ? place.name : place.path;
  const int fd = access == Access::Read ? ::openat(folder, name, mode) : openSkippingAccessTime(folder, name, mode);
  if (fd < 0) return failed(Operation::Open);
  m_handle = fd;
  return {};
}

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kRecentNanoseconds = 2 * kNanosecondsPerSecond;

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

TagFile::Stamp stampOf(const struct stat& status) { return {status.st_size, nanoseconds(status.st_ctim)}; }

}  // namespace

FileError TagFile::regularFileSize(std::int64_t& size, bool& writeProtected, Stamp* stamp) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return failed(Operation::Status);
  if (!S_ISREG(status.st_mode))
    return {Operation::Status, 0, S_ISDIR(status.st_mode) ? FileError::Found::Folder : FileError::Found::OtherKind};
  size = status.st_size;
  writeProtected = ReadOnly::forEveryone(status.st_mode);
  if (stamp) *stamp = stampOf(status);
  return {};
}

FileError TagFile::identify(Identity& identity, Stamp& stamp) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return failed(Operation::Status);
  identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  stamp = stampOf(status);
  return {};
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

std::int64_t TagFile::stampUnitsPerSecond() { return kNanosecondsPerSecond; }

TagFile::Transfer TagFile::readAt(std::int64_t offset, void* buffer, std::size_t size) const {
  Transfer read;
  while (read.bytes < size) {
    const ssize_t got = ::pread(static_cast<int>(m_handle), static_cast<char*>(buffer) + read.bytes, size - read.bytes,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(read.bytes)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) read.error = failed(Operation::Read);
    if (got <= 0) break;
    read.bytes += static_cast<std::size_t>(got);
  }
  return read;
}

namespace {

// A write that moved nothing and reported nothing still failed.
FileError writeFailure(ssize_t put) { return put == 0 ? FileError{Operation::Write, EIO} : failed(Operation::Write); }

}  // namespace

TagFile::Transfer TagFile::writeAt(std::int64_t offset, const void* buffer, std::size_t size) const {
  Transfer written;
  while (written.bytes < size) {
    const ssize_t put = ::pwrite(static_cast<int>(m_handle), static_cast<const char*>(buffer) + written.bytes,
                                 size - written.bytes, static_cast<off_t>(offset + static_cast<std::int64_t>(written.bytes)));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      written.error = writeFailure(put);
      break;
    }
    written.bytes += static_cast<std::size_t>(put);
  }
  return written;
}

TagFile::Transfer TagFile::append(const void* buffer, std::size_t size, std::int64_t& at) const {
  const int fd = static_cast<int>(m_handle);
  const int flags = ::fcntl(fd, F_GETFL);
  Transfer written;
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) return {0, failed(Operation::Write)};
  while (written.bytes < size) {
    const ssize_t put = ::write(fd, static_cast<const char*>(buffer) + written.bytes, size - written.bytes);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      written.error = writeFailure(put);
      break;
    }
    // The offset of a descriptor in append mode ends where its write did.
    if (written.bytes == 0) at = ::lseek(fd, 0, SEEK_CUR) - put;
    written.bytes += static_cast<std::size_t>(put);
  }
  ::fcntl(fd, F_SETFL, flags);
  return written;
}

FileError TagFile::truncate(std::int64_t size) const {
  return unlessFailed(::ftruncate(static_cast<int>(m_handle), static_cast<off_t>(size)) == 0, Operation::Truncate);
}

FileError TagFile::flush(Flush what) const {
  const int fd = static_cast<int>(m_handle);
  // fdatasync leaves out what reading the bytes back does not need, such as a note.
  while ((what == Flush::Data ? ::fdatasync(fd) : ::fsync(fd)) != 0)
    if (errno != EINTR) return failed(Operation::Flush);
  return {};
}

namespace {

#ifdef F_OFD_SETLK
constexpr int kTakeLock = F_OFD_SETLK;  // owned by this open file, not by the process
#else
constexpr int kTakeLock = F_SETLK;
#endif

bool setWholeFileLock(int fd, short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  while (::fcntl(fd, kTakeLock, &whole) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Local Linux file systems keep BSD locks apart from the others, so a program that takes only
// flock() would neither see our lock nor be seen; it is taken as well. Where flock() is emulated
// by a whole-file fcntl lock (NFS, SMB), the emulated lock's owner is the open file, as the one
// just taken is, so the two never conflict and no writer waits on itself. A file system without
// flock() is left to the first lock.
FileError lockAgainstBsdHolders(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return {};
    const FileError held = failed(Operation::Lock);
    static_cast<void>(setWholeFileLock(fd, F_UNLCK));  // an unlock fails only on a descriptor gone
    return held;
  }
  return {};
}

}  // namespace

FileError TagFile::tryLockExclusive() const {
  const int fd = static_cast<int>(m_handle);
  if (!setWholeFileLock(fd, F_WRLCK)) return failed(Operation::Lock);
  return lockAgainstBsdHolders(fd);
}

namespace {
constexpr const char* kNoteName = "user.velmora.pending";
}  // namespace

FileError TagFile::readNote(std::string& note) const {
  char bytes[512];
  const ssize_t size = ::fgetxattr(static_cast<int>(m_handle), kNoteName, bytes, sizeof bytes);
  if (size < 0) return failed(Operation::Note);
  note.assign(bytes, static_cast<std::size_t>(size));
  return {};
}

FileError TagFile::writeNote(const std::string& note) const {
  return unlessFailed(::fsetxattr(static_cast<int>(m_handle), kNoteName, note.data(), note.size(), 0) == 0,
                      Operation::Note);
}

FileError TagFile::removeNote() const {
  return unlessFailed(::fremovexattr(static_cast<int>(m_handle), kNoteName) == 0, Operation::Note);
}

FileError TagFile::readTimes(Times& times) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return failed(Operation::Times);
  times = {{status.st_atim.tv_sec, status.st_atim.tv_nsec}, {status.st_mtim.tv_sec, status.st_mtim.tv_nsec}};
  return {};
}

FileError TagFile::writeTimes(const Times& times) const {
  const timespec set[2] = {{static_cast<time_t>(times.access.seconds), times.access.nanoseconds},
                           {static_cast<time_t>(times.modification.seconds), times.modification.nanoseconds}};
  return unlessFailed(::futimens(static_cast<int>(m_handle), set) == 0, Operation::Times);
}

FileError TagFile::close() {
  const int fd = static_cast<int>(m_handle);
  m_handle = kNoHandle;
  return unlessFailed(::close(fd) == 0, Operation::Close);
}

// A second descriptor on the same open file description keeps its lock past the first close,
// which still flushes (network and FUSE file systems report their write errors there). Without
// one the file is only closed: an undo without the lock could overwrite another writer.
FileError TagFile::closeOrUndo(const std::function<void(const TagFile&)>& undo) {
  TagFile keeper;
  keeper.m_handle = ::fcntl(static_cast<int>(m_handle), F_DUPFD_CLOEXEC, 0);
  const FileError error = close();
  if (error && keeper.isOpen()) undo(keeper);
  return error;
}

}  // namespace velmora
