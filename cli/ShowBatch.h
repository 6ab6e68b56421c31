#pragma once

#include "FilePlace.h"
#include "FileWalker.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

class OutputBuffer;
class Reporter;

// A run of files for one turn of a reading thread, and what reading them gave. A batch is cleared
// and filled again, so once the pool is warm a long run allocates next to nothing per file.
// Files named on the command line may turn out to be folders, which only the adding thread may
// walk: the batch stops handing back at such a folder, and what follows it is kept for later.
class ShowBatch {
public:
  enum class [[nodiscard]] Outcome { Shown, Noted, Skipped, Failed, Folder };
  // Prints the file's record to `out`; Noted when it did with `message` to say beside it; Skipped
  // for a file a walk leaves out; Failed with `message` set; Folder for a named folder.
  using Reader = std::function<Outcome(const FilePlace& place, bool named, std::string& out, std::string& message)>;

  // What reading a file gave, kept while a folder named before it is walked.
  struct Kept {
    std::string path;
    std::string record;
    Outcome outcome;
    std::string message;
  };

  // `folder` holds the place open (null for a file named on the command line).
  void add(const FilePlace& place, const FileWalker::Folder& folder, bool named);
  // Full by files, or by folders, whose descriptors stay open while the batch waits.
  bool isFull(std::size_t files) const { return m_files.size() >= files || m_folders.size() == kFolders; }
  bool isEmpty() const { return m_files.empty(); }
  std::size_t size() const { return m_files.size(); }
  bool holdsNamed() const { return !m_files.empty() && m_files.front().named; }

  // On any thread: touches nothing but the batch.
  void read(const Reader& reader);
  // On the adding thread, in the order of the batches: prints the files from `from` on up to the
  // first folder, and returns where that is (the number of files when there is none).
  std::size_t handBack(OutputBuffer& out, Reporter& reporter, std::size_t from) const;
  // The files from `from` on, for later.
  void keep(std::size_t from, std::deque<Kept>& later) const;
  const char* path(std::size_t file) const { return m_paths.c_str() + m_files[file].pathAt; }
  void clear();

  // A kept file, printed as handBack prints one.
  static void handBack(const Kept& kept, OutputBuffer& out, Reporter& reporter);

  static constexpr std::size_t kMostFiles = 64;

private:
  static constexpr std::size_t kFolders = 8;
  static constexpr std::size_t kNoFolder = ~std::size_t{0};

  struct File {
    std::size_t pathAt;  // in m_paths
    std::size_t nameAt;  // in m_paths, where the name in its folder starts
    std::size_t folder;  // in m_folders, or kNoFolder
    bool named;
    Outcome outcome = Outcome::Shown;
    std::size_t recordEnd = 0;  // in m_out, where the next file's record starts
    std::string message;        // for standard error, naming the file
  };

  std::size_t recordStart(std::size_t file) const { return file == 0 ? 0 : m_files[file - 1].recordEnd; }

  std::string m_paths;  // each path ends with a NUL
  std::vector<FileWalker::Folder> m_folders;
  std::vector<File> m_files;
  std::string m_out;  // for standard output
};

}  // namespace velmora
