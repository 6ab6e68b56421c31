#pragma once

#include "FilePlace.h"
#include "FolderReader.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class Reporter;

// Expands a folder given on the command line into every regular file below it, each folder's
// entries in byte order of their names. Each folder stays open while its files are visited and
// its subfolders walked, so that they open relative to it at any depth; at the limit of open
// folders, the places handed out are first given back (`drain`) and then the outermost folders
// are let go of, to be opened again on the way back up, so a tree deeper than the descriptor
// limit is still walked. A folder that cannot be listed to its end is an error, named; what was
// listed of it is walked all the same, and so is the rest of the tree.
class FileWalker {
public:
  using Folder = std::shared_ptr<const FolderReader>;
  // `folder` holds the file's place open; keep it as long as the place is used.
  using Visit = std::function<void(const FilePlace& place, const Folder& folder)>;
  // Ends the use of every place visited so far, so that no folder is held but the walk's own.
  using Drain = std::function<void()>;

  FileWalker(Reporter& reporter, Visit visit, Drain drain, std::size_t folderLimit)
      : m_reporter(reporter), m_visit(std::move(visit)), m_drain(std::move(drain)), m_folderLimit(folderLimit) {}

  void walk(const char* folderPath);

private:
  struct Entry {
    std::size_t nameOffset;
    std::size_t nameLength;
    bool isFolder;
    int error;  // an entry that cannot be looked at (a link that cannot be followed), reported in its place
  };

  void walkFolder(FolderReader* parent, std::size_t nameStart);
  void keepWithinLimit();
  int returnTo(FolderReader* parent, const FolderReader& folder);
  void reportLost(std::size_t nameStart, int error);
  std::shared_ptr<FolderReader> readEntries(FolderReader* parent, std::size_t nameStart,
                                            std::vector<Entry>& entries, std::string& names);
  bool enterFolder(const FolderReader& folder);

  Reporter& m_reporter;
  Visit m_visit;
  Drain m_drain;
  std::size_t m_folderLimit;
  std::vector<FolderReader*> m_walkPath;  // the folders being walked, outermost first
  std::size_t m_released = 0;              // how many of them, from the outermost, were let go
  int m_lostError = 0;                     // why the last folder lost on the way up was lost
  std::string m_path;  // the folder or file being visited; grows and shrinks as we descend
  std::vector<FolderReader::Identity> m_openFolders;  // guards against linked folder loops
};

}  // namespace velmora
