// The process-wide kernel services: the module, its file and sleeping.
#include <windows.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  // One module on Linux: the program itself. Other names name nothing loaded.
  static int programModule;
  return moduleName ? nullptr : reinterpret_cast<HMODULE>(&programModule);
}

// As on Windows, a name that does not fit is cut to the buffer (terminated) with
// ERROR_INSUFFICIENT_BUFFER, and the result is the buffer's size.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module && module != GetModuleHandleA(nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || !buffer || size == 0) {
    SetLastError(length <= 0 ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const auto copied = std::min(static_cast<DWORD>(length), size - 1);
  std::copy(path, path + copied, buffer);
  buffer[copied] = '\0';
  if (copied < static_cast<DWORD>(length)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return copied;
}

void WINAPI Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
