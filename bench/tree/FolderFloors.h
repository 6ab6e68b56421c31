// The least a folder listing can cost, as yardsticks for the folder tree's expansion: the names
// alone (what `ls -f` reads), and the names with a status call per entry (what telling folders
// from files takes at the least). Each returns the seconds it took.
#pragma once

#include <string>

class FolderFloors {
public:
  static double readdirOnly(const std::string& folder);
  static double readdirAndLstat(const std::string& folder);
};
