#include "ErrorText.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

namespace velmora {

namespace {

// Without the closing period and line end, as the messages around it add their own.
std::string systemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message(text ? text : "", length);
  LocalFree(text);
  while (!message.empty() && (message.back() == '.' || message.back() == '\r' || message.back() == '\n'))
    message.pop_back();
  return message;
}

}  // namespace

std::string errorText(int error) {
  if (error == EBUSY) {
    const std::string message = systemMessage(ERROR_SHARING_VIOLATION);
    if (!message.empty()) return message;
  }
  return std::strerror(error);
}

}  // namespace velmora
