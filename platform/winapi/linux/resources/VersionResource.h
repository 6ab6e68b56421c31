// The VERSIONINFO statement: the fixed version numbers and the string blocks.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <string>

namespace winapi {

struct VersionResource {
  std::array<WORD, 4> fileVersion{};
  std::array<WORD, 4> productVersion{};
  // Block name (e.g. "040904B0") to its VALUE entries, without their trailing NULs.
  std::map<std::string, std::map<std::string, std::string>> stringBlocks;
};

}  // namespace winapi
