// What the tree benchmark needs of the system it runs on. One implementation per system
// (posix/, windows/): on Windows it runs under Wine, in the prefix's own desktop folder.
#pragma once

#include <string>

namespace bench {

// The folder of `count` empty files of mixed kinds in the desktop folder, and beside it the
// warm-up folder with one file of each kind. Points the services at the desktop first.
std::string prepareDesktop(const std::string& folderName, const std::string& warmUpName, int count);
void removeDesktopFolders();
// The floor: the system's own listing of the folder with a status read of every entry.
double floorMilliseconds(const std::string& folder);
long residentKiB();

}  // namespace bench
