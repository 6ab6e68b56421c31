#pragma once

#include "NodeIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// A run of files for one turn of a renaming thread: first what each file's tag names it (the
// plan), then the renames themselves. The threads only fill in the results; the adding thread
// reports them, in the order of the files.
class RenameBatch {
public:
  struct File {
    File(const char* source, std::string target, NodeIdentity fileRead = {}, NodeIdentity folderRead = {})
        : from(source), to(std::move(target)), file(fileRead), folder(folderRead) {}

    const char* from;
    std::string to;              // the plan's new name; the rename's target
    NodeIdentity file;               // the file the plan read, and the folder it was read in
    NodeIdentity folder;
    bool planned = false;        // the plan gave a new name
    std::string problem;         // why the plan gave none (empty: the file has its name already)
    bool refusedLink = false;    // the plan met a symbolic link, not followed
    bool reserved = false;       // the rename met a device name
    bool moved = false;          // the rename found another file or folder than the plan read
    int error = 0;               // the rename's error
  };

  void add(File file) { m_files.push_back(std::move(file)); }
  bool isFull(std::size_t files) const { return m_files.size() >= files; }
  bool isEmpty() const { return m_files.empty(); }
  std::size_t size() const { return m_files.size(); }
  std::vector<File>& files() { return m_files; }
  const std::vector<File>& files() const { return m_files; }
  void clear() { m_files.clear(); }

  static constexpr std::size_t kMostFiles = 32;

private:
  std::vector<File> m_files;
};

}  // namespace velmora
