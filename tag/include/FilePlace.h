#pragma once

namespace velmora {

// Where a file is. The whole path names it in messages and on Windows; on POSIX a walk also gives
// the open folder it lies in and its name there, so a file below a path longer than the system
// takes still opens.
struct FilePlace {
  static constexpr int kNoFolder = -1;

  FilePlace(const char* wholePath) : path(wholePath) {}
  FilePlace(const char* wholePath, int folderDescriptor, const char* nameInFolder)
      : path(wholePath), folder(folderDescriptor), name(nameInFolder) {}

  const char* path;
  int folder = kNoFolder;
  const char* name = nullptr;
};

}  // namespace velmora
