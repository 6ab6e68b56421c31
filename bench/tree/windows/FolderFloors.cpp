#include "FolderFloors.h"

#include <windows.h>

#include "PairedSamples.h"

namespace {

// The system's own listing of every entry, "." and ".." included, each name handed to `visit`.
template <typename Visit>
double listing(const std::string& folder, Visit visit) {
  return PairedSamples::seconds([&] {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do visit(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
  });
}

}  // namespace

double FolderFloors::readdirOnly(const std::string& folder) {
  return listing(folder, [](const char*) {});
}

// The listing with the status of every entry, as the tree's services read it on Linux.
double FolderFloors::readdirAndLstat(const std::string& folder) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  std::string path = folder + "\\";
  const std::size_t prefix = path.size();
  return listing(folder, [&](const char* name) {
    path.resize(prefix);
    path += name;
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  });
}
