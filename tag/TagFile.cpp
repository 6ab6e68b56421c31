/*
 * Wraps one open file for positioned reads and writes, resizing, locking and time stamps, once
 * over Win32 handles and once over POSIX descriptors, chosen at compile time. Both halves keep the
 * handle in m_handle, which open fills and close resets to kNoHandle; the calls in between need an
 * open file. Reads and writes carry their own offset, so none depends on where an earlier one
 * ended. Closing also gives up the lock, so work that relies on it has to come first.
 */
#include "TagFile.h"

#include <cerrno>

#ifdef _WIN32
#include "WidePath.h"
#include "WindowsErrno.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

// A failed close goes unnoticed here; a caller that must know calls close itself, which resets
// m_handle so that the file is not closed twice.
TagFile::~TagFile() {
  if (isOpen()) close();
}

#ifdef _WIN32

namespace {

HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Splits the offset into the two 32-bit halves Win32 takes: 0x100000010 becomes Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED overlappedAt(std::int64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return position;
}

}  // namespace

bool TagFile::open(const FilePlace& place, Access access) {
  const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // Others may read and write the file meanwhile, but without FILE_SHARE_DELETE they cannot delete
  // or rename it while this handle is open.
  HANDLE handle = CreateFileW(widePath(place.path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failWithLastError();
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool TagFile::regularFileSize(std::int64_t& size, bool& writeProtected) const {
  if (GetFileType(asHandle(m_handle)) != FILE_TYPE_DISK) {
    errno = EINVAL;  // a pipe or a device
    return false;
  }
  LARGE_INTEGER length;
  if (!GetFileSizeEx(asHandle(m_handle), &length)) return failWithLastError();
  // Wine run by root opens a read-only file for writing all the same, so the attribute is read.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(asHandle(m_handle), &info)) return failWithLastError();
  size = length.QuadPart;
  writeProtected = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return true;
}

std::int64_t TagFile::readAt(std::int64_t offset, void* buffer, std::size_t size) const {
  OVERLAPPED position = overlappedAt(offset);
  DWORD got = 0;
  if (!ReadFile(asHandle(m_handle), buffer, static_cast<DWORD>(size), &got, &position)) {
    // With a position passed, a read starting at or past the end fails with this code; it counts
    // as 0 bytes, not as an error.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    failWithLastError();
    return -1;
  }
  return got;
}

// A result below `size` means a failure partway, with the first bytes already in the file. A call
// that writes 0 bytes also ends the loop, which could otherwise spin forever.
std::size_t TagFile::writeAt(std::int64_t offset, const void* buffer, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED position = overlappedAt(offset + static_cast<std::int64_t>(done));
    DWORD put = 0;
    if (!WriteFile(asHandle(m_handle), static_cast<const char*>(buffer) + done, static_cast<DWORD>(size - done),
                   &put, &position) || put == 0) {
      failWithLastError();
      break;
    }
    done += put;
  }
  return done;
}

bool TagFile::truncate(std::int64_t size) const {
  LARGE_INTEGER length;
  length.QuadPart = size;
  // SetEndOfFile cuts at the file pointer, so the pointer has to be moved first.
  if (!SetFilePointerEx(asHandle(m_handle), length, nullptr, FILE_BEGIN) || !SetEndOfFile(asHandle(m_handle)))
    return failWithLastError();
  return true;
}

// Far past the end of any file, and below 2^63 so that Wine's own range checks accept it.
constexpr std::int64_t kLockOffset = 0x7FFFFFFFFFFFFF00;

bool TagFile::lockExclusive() const {
  OVERLAPPED lockByte = overlappedAt(kLockOffset);
  // Windows enforces such locks on every reader and writer, so locking a byte beyond the content
  // leaves programs that know nothing of the lock undisturbed. Without LOCKFILE_FAIL_IMMEDIATELY
  // the call waits.
  if (!LockFileEx(asHandle(m_handle), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lockByte)) return failWithLastError();
  return true;
}

namespace {

constexpr std::uint64_t kStepsPerSecond = 10'000'000;  // a FILETIME counts 100 ns steps

TagFile::Time fromFileTime(const FILETIME& time) {
  const std::uint64_t steps = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  // 15,000,000 steps give 1 second and 5,000,000 * 100 = 500,000,000 ns; the product stays below
  // 10^9 and fits Windows' 32-bit long. Seconds count from 1601 here but from 1970 in the POSIX
  // half, so the values suit only the same platform's writeTimes.
  return {static_cast<std::int64_t>(steps / kStepsPerSecond), static_cast<long>(steps % kStepsPerSecond) * 100};
}

FILETIME toFileTime(const TagFile::Time& time) {
  const std::uint64_t steps = static_cast<std::uint64_t>(time.seconds) * kStepsPerSecond +
                              static_cast<std::uint64_t>(time.nanoseconds / 100);
  return {static_cast<DWORD>(steps & 0xFFFFFFFFu), static_cast<DWORD>(steps >> 32)};
}

}  // namespace

bool TagFile::readTimes(Times& times) const {
  FILETIME access, modification;
  if (!GetFileTime(asHandle(m_handle), nullptr, &access, &modification)) return failWithLastError();
  times = {fromFileTime(access), fromFileTime(modification)};
  return true;
}

bool TagFile::writeTimes(const Times& times) const {
  const FILETIME access = toFileTime(times.access), modification = toFileTime(times.modification);
  return SetFileTime(asHandle(m_handle), nullptr, &access, &modification) || failWithLastError();
}

bool TagFile::close() {
  // Unlocked explicitly: the system may release a closed handle's locks only later.
  OVERLAPPED lockByte = overlappedAt(kLockOffset);
  UnlockFileEx(asHandle(m_handle), 0, 1, 0, &lockByte);
  const bool closed = CloseHandle(asHandle(m_handle)) != 0;
  m_handle = kNoHandle;
  return closed || failWithLastError();
}

#else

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
  // With a folder descriptor, `name` is looked up inside that folder; otherwise a relative `path`
  // starts from the working directory.
  const bool inFolder = place.folder != FilePlace::kNoFolder;
  const int folder = inFolder ? place.folder : AT_FDCWD;
  const char* name = inFolder ? place.name : place.path;
  const int fd = access == Access::Read ? ::openat(folder, name, mode) : openSkippingAccessTime(folder, name, mode);
  if (fd < 0) return false;
  m_handle = fd;
  return true;
}

bool TagFile::regularFileSize(std::int64_t& size, bool& writeProtected) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  size = status.st_size;
  // True only when nobody has a write bit: mode 0444 counts, 0644 does not. Root can open such a
  // file for writing all the same, so a successful open does not tell.
  writeProtected = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return true;
}

// Loops because pread may deliver less than asked. A count below `size` therefore means the end of
// the file, while an error gives -1 even after some bytes have arrived.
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
    // pwrite sets no errno when it returns 0, so one is supplied in place of a stale value.
    if (put == 0) errno = EIO;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

bool TagFile::truncate(std::int64_t size) const {
  return ::ftruncate(static_cast<int>(m_handle), static_cast<off_t>(size)) == 0;
}

bool TagFile::lockExclusive() const {
  // Zeroed because l_start and l_len of 0 cover the whole file however far it grows, and
  // F_OFD_SETLKW requires l_pid to be 0.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLKW
  constexpr int kWaitForLock = F_OFD_SETLKW;  // owned by this open file, not by the process
#else
  // A lock owned by the process is dropped as soon as any of its descriptors for the file is
  // closed, and does not hold off a second open in the same process.
  constexpr int kWaitForLock = F_SETLKW;
#endif
  while (::fcntl(static_cast<int>(m_handle), kWaitForLock, &whole) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool TagFile::readTimes(Times& times) const {
  struct stat status;
  if (::fstat(static_cast<int>(m_handle), &status) != 0) return false;
  times = {{status.st_atim.tv_sec, status.st_atim.tv_nsec}, {status.st_mtim.tv_sec, status.st_mtim.tv_nsec}};
  return true;
}

bool TagFile::writeTimes(const Times& times) const {
  // futimens expects the access time first, then the modification time.
  const timespec set[2] = {{static_cast<time_t>(times.access.seconds), times.access.nanoseconds},
                           {static_cast<time_t>(times.modification.seconds), times.modification.nanoseconds}};
  return ::futimens(static_cast<int>(m_handle), set) == 0;
}

bool TagFile::close() {
  const int fd = static_cast<int>(m_handle);
  // Reset even if the close fails: a second try could close a number that has since been given to
  // another file.
  m_handle = kNoHandle;
  return ::close(fd) == 0;
}

#endif

}  // namespace velmora
