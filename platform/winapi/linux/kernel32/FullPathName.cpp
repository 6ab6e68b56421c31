// GetFullPathName: the path made absolute against the working folder and cleaned of ".", ".."
// and doubled separators by its text alone, as Windows does; links are not followed, so the
// result names the object the way a walk through its folders does.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

DWORD WINAPI GetFullPathNameA(LPCSTR path, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::error_code error;
  std::filesystem::path full = std::filesystem::path(path);
  if (full.is_relative()) full = std::filesystem::current_path(error) / full;
  if (error) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  const std::string text = full.lexically_normal().string();
  if (text.size() + 1 > bufferLength || !buffer) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  if (filePart) {
    char* name = std::strrchr(buffer, '/') + 1;
    *filePart = *name ? name : nullptr;
  }
  return static_cast<DWORD>(text.size());
}
