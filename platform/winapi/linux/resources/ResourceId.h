#pragma once

#include <windows.h>

#include <string>

namespace winapi {

// A resource name: a number (MAKEINTRESOURCE) or a case-insensitive string.
struct ResourceId {
  int number = -1;
  std::string name;

  bool matches(LPCSTR wanted) const;
};

}  // namespace winapi
