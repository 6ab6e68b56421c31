/*
 * Gives tests positioned reads and writes on a very large file, with one implementation for
 * Windows and one for POSIX behind the same class. The constructor opens the file and does not
 * throw when that fails, so callers check isOpen before anything else. setSize then makes the
 * hole, and writeAt puts data at chosen places in it. Reads and writes carry their own offset, so
 * it does not matter where other calls leave the file position.
 */
#include "SparseFile.h"

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmora::test {

#ifdef _WIN32

namespace {

HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Splits the offset into two 32-bit halves: 5 GiB, 0x140000000, becomes Offset 0x40000000 and
// OffsetHigh 1.
OVERLAPPED at(std::int64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

}  // namespace

// The share mode is 0, so nobody else can open the file until this object is destroyed.
SparseFile::SparseFile(const std::string& path, Mode mode)
    : m_path(path),
      m_handle(reinterpret_cast<std::intptr_t>(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                           mode == Mode::Create ? CREATE_ALWAYS : OPEN_EXISTING,
                                                           FILE_ATTRIBUTE_NORMAL, nullptr))) {
  DWORD ignored = 0;
  // Where the file system has no sparse files, the hole becomes written zeros: slower, still right.
  if (isOpen() && mode == Mode::Create)
    DeviceIoControl(asHandle(m_handle), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
}

SparseFile::~SparseFile() {
  if (isOpen()) CloseHandle(asHandle(m_handle));
}

bool SparseFile::isOpen() const { return asHandle(m_handle) != INVALID_HANDLE_VALUE; }

bool SparseFile::setSize(std::int64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = size;
  // SetEndOfFile cuts or extends at the current position, so the pointer has to be moved first.
  return SetFilePointerEx(asHandle(m_handle), end, nullptr, FILE_BEGIN) && SetEndOfFile(asHandle(m_handle));
}

bool SparseFile::writeAt(std::int64_t offset, const std::string& bytes) {
  OVERLAPPED position = at(offset);
  DWORD put = 0;
  return WriteFile(asHandle(m_handle), bytes.data(), static_cast<DWORD>(bytes.size()), &put, &position) &&
         put == bytes.size();
}

std::string SparseFile::readAt(std::int64_t offset, std::size_t size) const {
  std::string bytes(size, '\0');
  OVERLAPPED position = at(offset);
  DWORD got = 0;
  // A read that starts at the end of the file fails here and gives an empty string, as it does on
  // POSIX.
  if (!ReadFile(asHandle(m_handle), bytes.data(), static_cast<DWORD>(size), &got, &position)) got = 0;
  bytes.resize(got);
  return bytes;
}

// The space a sparse file occupies on disk.
std::int64_t SparseFile::dataBytes() const {
  DWORD high = 0;
  const DWORD low = GetCompressedFileSizeA(m_path.c_str(), &high);
  return static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
}

#else

SparseFile::SparseFile(const std::string& path, Mode mode)
    : m_path(path), m_handle(::open(path.c_str(), mode == Mode::Create ? O_RDWR | O_CREAT | O_TRUNC : O_RDWR, 0644)) {}

SparseFile::~SparseFile() {
  if (isOpen()) ::close(static_cast<int>(m_handle));
}

bool SparseFile::isOpen() const { return m_handle >= 0; }

bool SparseFile::setSize(std::int64_t size) { return ::ftruncate(static_cast<int>(m_handle), size) == 0; }

// A write that stops short, as on a full disk, counts as a failure.
bool SparseFile::writeAt(std::int64_t offset, const std::string& bytes) {
  return ::pwrite(static_cast<int>(m_handle), bytes.data(), bytes.size(), offset) ==
         static_cast<ssize_t>(bytes.size());
}

std::string SparseFile::readAt(std::int64_t offset, std::size_t size) const {
  std::string bytes(size, '\0');
  const ssize_t got = ::pread(static_cast<int>(m_handle), bytes.data(), size, offset);
  // Near the end of the file fewer bytes come back: asking for 200 where 128 are left gives a
  // string of 128.
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

std::int64_t SparseFile::dataBytes() const {
  const int fd = static_cast<int>(m_handle);
  std::int64_t data = 0;
  // Hops from one stretch of data to the next and adds up their lengths: data at 0 to 4096 and
  // 8192 to 12288 gives 8192. SEEK_DATA fails once no data is left, which ends the loop. The end
  // of the file counts as a hole, so the last stretch has an end too.
  for (off_t from = 0;;) {
    const off_t start = ::lseek(fd, from, SEEK_DATA);
    if (start < 0) break;
    const off_t end = ::lseek(fd, start, SEEK_HOLE);
    data += end - start;
    from = end;
  }
  return data;
}

#endif

}  // namespace velmora::test
