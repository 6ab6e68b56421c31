#include "FolderFloors.h"

#include <dirent.h>
#include <sys/stat.h>

#include "PairedSamples.h"

namespace {

// Reads every entry of the folder, "." and ".." included, handing each name to `visit` (a template,
// so that no call through a pointer per entry slows the floor down).
template <typename Visit>
double listing(const std::string& folder, Visit visit) {
  return PairedSamples::seconds([&] {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) visit(entry->d_name);
    closedir(dir);
  });
}

}  // namespace

double FolderFloors::readdirOnly(const std::string& folder) {
  return listing(folder, [](const char*) {});
}

double FolderFloors::readdirAndLstat(const std::string& folder) {
  struct stat status {};
  std::string path = folder + "/";
  const std::size_t prefix = path.size();
  return listing(folder, [&](const char* name) {
    path.resize(prefix);
    path += name;
    lstat(path.c_str(), &status);
  });
}
