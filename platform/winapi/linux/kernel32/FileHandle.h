// What a HANDLE from CreateFile points at: an open POSIX file descriptor.
#pragma once

#include <windows.h>

namespace winapi {

class FileHandle {
public:
  explicit FileHandle(int fd);
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Null for a handle that names no open file.
  static FileHandle* fromHandle(HANDLE handle);
  HANDLE handle() { return this; }
  int fd() const { return m_fd; }

  // Opens like CreateFile; null with the last error set on failure.
  static FileHandle* open(const char* path, DWORD access, DWORD creation);

private:
  int m_fd;
};

}  // namespace winapi
