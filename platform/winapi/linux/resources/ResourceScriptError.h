#pragma once

#include <stdexcept>

namespace winapi {

// Thrown with a message that names the line, e.g. "line 12: unknown statement 'MENU'".
class ResourceScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace winapi
