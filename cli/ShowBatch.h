#pragma once

#include "FilePlace.h"
#include "FileWalker.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class OutputBuffer;
class Reporter;

// A run of files for one turn of a reading thread, and what reading them gave. A batch is cleared
// and filled again, so once the pool is warm a long run allocates next to nothing per file.
class ShowBatch {
public:
  // Prints the file's record to `out`; false with `message` set when it failed.
  using Reader = std::function<bool(const FilePlace& place, std::string& out, std::string& message)>;

  // `folder` holds the place open (null for a file named on the command line).
  void add(const FilePlace& place, const FileWalker::Folder& folder);
  // Full by files, or by folders, whose descriptors stay open while the batch waits.
  bool isFull() const { return m_files.size() == kFiles || m_folders.size() == kFolders; }
  bool isEmpty() const { return m_files.empty(); }

  // On any thread: touches nothing but the batch.
  void read(const Reader& reader);
  // On the walking thread, in the order of the batches.
  void handBack(OutputBuffer& out, Reporter& reporter) const;
  void clear();

private:
  static constexpr std::size_t kFiles = 64;
  static constexpr std::size_t kFolders = 8;
  static constexpr std::size_t kNoFolder = ~std::size_t{0};

  struct File {
    std::size_t pathAt;  // in m_paths
    std::size_t nameAt;  // in m_paths, where the name in its folder starts
    std::size_t folder;  // in m_folders, or kNoFolder
    bool failed = false;
    std::string message;  // for standard error, naming the file
  };

  std::string m_paths;  // each path ends with a NUL
  std::vector<FileWalker::Folder> m_folders;
  std::vector<File> m_files;
  std::string m_out;  // for standard output
};

}  // namespace velmora
