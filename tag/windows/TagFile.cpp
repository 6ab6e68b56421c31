#include "TagFile.h"

#include "WidePath.h"
#include "WindowsErrno.h"

#include <cerrno>
#include <windows.h>

namespace velmora {

namespace {

using Operation = FileError::Operation;

HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// What the call that just failed left as the thread's last error, taken at once.
FileError failed(Operation operation) { return {operation, errnoFromLastError()}; }
FileError unlessFailed(BOOL succeeded, Operation operation) { return succeeded ? FileError{} : failed(operation); }

OVERLAPPED overlappedAt(std::int64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return position;
}

}  // namespace

// Refusing links, the handle itself is checked: what was opened is what gets written, so a link
// put in place after the check cannot count.
FileError TagFile::open(const FilePlace& place, Access access) {
  const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const bool refuseLinks = place.links == FilePlace::Links::Refuse;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (refuseLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle = CreateFileW(widePath(place.path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(Operation::Open);
  if (refuseLinks && !isReachedWithoutLinks(handle, place.path)) {
    CloseHandle(handle);
    return {Operation::Open, ELOOP};
  }
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  return {};
}

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns ticks
constexpr std::int64_t kRecentTicks = 2 * kTicksPerSecond;

std::int64_t ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

TagFile::Stamp stampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  const auto size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  return {size, ticks(info.ftLastWriteTime)};
}

}  // namespace

FileError TagFile::regularFileSize(std::int64_t& size, bool& writeProtected, Stamp* stamp) const {
  if (GetFileType(asHandle(m_handle)) != FILE_TYPE_DISK)
    return {Operation::Status, 0, FileError::Found::OtherKind};  // a pipe or a device
  LARGE_INTEGER length;
  if (!GetFileSizeEx(asHandle(m_handle), &length)) return failed(Operation::Status);
  // Wine run by root opens a read-only file for writing all the same, so the attribute is read.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(asHandle(m_handle), &info)) return failed(Operation::Status);
  size = length.QuadPart;
  writeProtected = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (stamp) *stamp = stampOf(info);
  return {};
}

FileError TagFile::identify(Identity& identity, Stamp& stamp) const {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(asHandle(m_handle), &info)) return failed(Operation::Status);
  identity = {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  stamp = stampOf(info);
  return {};
}

bool TagFile::changedSince(const Stamp& before) const {
  BY_HANDLE_FILE_INFORMATION info;
  return !GetFileInformationByHandle(asHandle(m_handle), &info) || stampOf(info) != before;
}

bool TagFile::isRecent(const Stamp& stamp) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return ticks(now) - stamp.changed < kRecentTicks;
}

std::int64_t TagFile::stampUnitsPerSecond() { return kTicksPerSecond; }

TagFile::Transfer TagFile::readAt(std::int64_t offset, void* buffer, std::size_t size) const {
  OVERLAPPED position = overlappedAt(offset);
  DWORD got = 0;
  if (ReadFile(asHandle(m_handle), buffer, static_cast<DWORD>(size), &got, &position)) return {got, {}};
  if (GetLastError() == ERROR_HANDLE_EOF) return {};
  return {0, failed(Operation::Read)};
}

namespace {

// A write that moved nothing and reported nothing still failed.
FileError writeFailure(BOOL wrote) { return wrote ? FileError{Operation::Write, EIO} : failed(Operation::Write); }

}  // namespace

TagFile::Transfer TagFile::writeAt(std::int64_t offset, const void* buffer, std::size_t size) const {
  Transfer written;
  while (written.bytes < size) {
    OVERLAPPED position = overlappedAt(offset + static_cast<std::int64_t>(written.bytes));
    DWORD put = 0;
    const BOOL wrote = WriteFile(asHandle(m_handle), static_cast<const char*>(buffer) + written.bytes,
                                 static_cast<DWORD>(size - written.bytes), &put, &position);
    if (!wrote || put == 0) {
      written.error = writeFailure(wrote);
      break;
    }
    written.bytes += put;
  }
  return written;
}

TagFile::Transfer TagFile::append(const void* buffer, std::size_t size, std::int64_t& at) const {
  Transfer written;
  while (written.bytes < size) {
    // Both halves of the offset all ones: the end of the file as it is when the write happens.
    OVERLAPPED toEnd{};
    toEnd.Offset = toEnd.OffsetHigh = 0xFFFFFFFFu;
    DWORD put = 0;
    const BOOL wrote = WriteFile(asHandle(m_handle), static_cast<const char*>(buffer) + written.bytes,
                                 static_cast<DWORD>(size - written.bytes), &put, &toEnd);
    if (!wrote || put == 0) {
      written.error = writeFailure(wrote);
      break;
    }
    LARGE_INTEGER end;
    if (written.bytes == 0 && GetFileSizeEx(asHandle(m_handle), &end)) at = end.QuadPart - put;
    written.bytes += put;
  }
  return written;
}

FileError TagFile::truncate(std::int64_t size) const {
  LARGE_INTEGER length;
  length.QuadPart = size;
  return unlessFailed(SetFilePointerEx(asHandle(m_handle), length, nullptr, FILE_BEGIN) && SetEndOfFile(asHandle(m_handle)),
                      Operation::Truncate);
}

// Far past the end of any file, and below 2^63 so that Wine's own range checks accept it.
constexpr std::int64_t kLockOffset = 0x7FFFFFFFFFFFFF00;

FileError TagFile::tryLockExclusive() const {
  OVERLAPPED lockByte = overlappedAt(kLockOffset);
  return unlessFailed(LockFileEx(asHandle(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &lockByte),
                      Operation::Lock);
}

// One call flushes the data and the file's record alike.
FileError TagFile::flush(Flush) const { return unlessFailed(FlushFileBuffers(asHandle(m_handle)), Operation::Flush); }

// No note is kept on Windows: alternate streams would be the place, but a torn write is not
// what ending a process there leaves.
FileError TagFile::readNote(std::string&) const { return {Operation::Note, ENOTSUP}; }
FileError TagFile::writeNote(const std::string&) const { return {Operation::Note, ENOTSUP}; }
FileError TagFile::removeNote() const { return {Operation::Note, ENOTSUP}; }

namespace {

constexpr std::uint64_t kStepsPerSecond = 10'000'000;  // a FILETIME counts 100 ns steps

TagFile::Time fromFileTime(const FILETIME& time) {
  const std::uint64_t steps = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  return {static_cast<std::int64_t>(steps / kStepsPerSecond), static_cast<long>(steps % kStepsPerSecond) * 100};
}

FILETIME toFileTime(const TagFile::Time& time) {
  const std::uint64_t steps = static_cast<std::uint64_t>(time.seconds) * kStepsPerSecond +
                              static_cast<std::uint64_t>(time.nanoseconds / 100);
  return {static_cast<DWORD>(steps & 0xFFFFFFFFu), static_cast<DWORD>(steps >> 32)};
}

}  // namespace

FileError TagFile::readTimes(Times& times) const {
  FILETIME access, modification;
  if (!GetFileTime(asHandle(m_handle), nullptr, &access, &modification)) return failed(Operation::Times);
  times = {fromFileTime(access), fromFileTime(modification)};
  return {};
}

FileError TagFile::writeTimes(const Times& times) const {
  const FILETIME access = toFileTime(times.access), modification = toFileTime(times.modification);
  return unlessFailed(SetFileTime(asHandle(m_handle), nullptr, &access, &modification), Operation::Times);
}

FileError TagFile::close() {
  // Unlocked explicitly: the system may release a closed handle's locks only later.
  OVERLAPPED lockByte = overlappedAt(kLockOffset);
  UnlockFileEx(asHandle(m_handle), 0, 1, 0, &lockByte);
  const HANDLE handle = asHandle(m_handle);
  m_handle = kNoHandle;
  return unlessFailed(CloseHandle(handle), Operation::Close);
}

// The lock belongs to the file object, which a duplicate handle keeps open past the first close;
// the duplicate's own close lets the lock go. Without one the file is only closed: an undo
// without the lock could overwrite another writer.
FileError TagFile::closeOrUndo(const std::function<void(const TagFile&)>& undo) {
  TagFile keeper;
  HANDLE duplicate = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), asHandle(m_handle), GetCurrentProcess(), &duplicate, 0, FALSE,
                      DUPLICATE_SAME_ACCESS))
    keeper.m_handle = reinterpret_cast<std::intptr_t>(duplicate);
  if (!keeper.isOpen()) return close();
  const HANDLE handle = asHandle(m_handle);
  m_handle = kNoHandle;
  const FileError error = unlessFailed(CloseHandle(handle), Operation::Close);
  if (error) undo(keeper);
  return error;
}

}  // namespace velmora
