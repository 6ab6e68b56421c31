#include "FileFacts.h"

#include "WindowsErrno.h"

#include <cerrno>
#include <windows.h>

namespace velmora {

namespace {

constexpr std::uint64_t kStepsPerSecond = 10'000'000;  // a FILETIME counts 100 ns steps

FileFacts::Time fromFileTime(const FILETIME& time) {
  const std::uint64_t steps = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  return {static_cast<std::int64_t>(steps / kStepsPerSecond), static_cast<long>(steps % kStepsPerSecond) * 100};
}

FILETIME toFileTime(const FileFacts::Time& time) {
  const std::uint64_t steps = static_cast<std::uint64_t>(time.seconds) * kStepsPerSecond +
                              static_cast<std::uint64_t>(time.nanoseconds / 100);
  return {static_cast<DWORD>(steps & 0xFFFFFFFFu), static_cast<DWORD>(steps >> 32)};
}

}  // namespace

bool FileFacts::read(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return failWithLastError();
  const DWORD attributes = data.dwFileAttributes;
  m_kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::Folder
           : attributes & FILE_ATTRIBUTE_DEVICE  ? Kind::Other
                                                 : Kind::Regular;
  m_size = static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
  m_readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  m_accessTime = fromFileTime(data.ftLastAccessTime);
  m_modificationTime = fromFileTime(data.ftLastWriteTime);
  return true;
}

bool FileFacts::restoreTimes(const char* path) const {
  HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failWithLastError();
  const FILETIME access = toFileTime(m_accessTime), modification = toFileTime(m_modificationTime);
  const bool set = SetFileTime(file, nullptr, &access, &modification) != 0;
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!set) errno = errnoFromWindowsError(error);
  return set;
}

}  // namespace velmora
