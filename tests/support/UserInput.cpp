/*
 * Reads a window's text into a std::string.
 */
#include "UserInput.h"

namespace velmora::test {

std::string windowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  // The count returned excludes the terminating zero, so this resize drops the extra byte.
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace velmora::test
