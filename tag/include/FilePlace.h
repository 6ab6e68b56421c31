#pragma once

namespace velmora {

// Where a file is. The whole path names it in messages and on Windows; on POSIX a walk or a
// writer also gives the open folder it lies in and its name there, so a file below a path longer
// than the system takes still opens, and no path is looked up again once its folder is open.
struct FilePlace {
  static constexpr int kNoFolder = -1;
  enum class Links { Follow, Refuse };

  FilePlace(const char* wholePath, Links linkRule = Links::Follow) : path(wholePath), links(linkRule) {}
  FilePlace(const char* wholePath, int folderDescriptor, const char* nameInFolder, Links linkRule = Links::Follow)
      : path(wholePath), folder(folderDescriptor), name(nameInFolder), links(linkRule) {}

  const char* path;
  int folder = kNoFolder;
  const char* name = nullptr;
  // Refuse: a file that is a symbolic link (on Windows any reparse point, or a path whose opened
  // file is not where it names) fails to open with ELOOP.
  Links links = Links::Follow;
};

}  // namespace velmora
