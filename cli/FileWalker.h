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
// its subfolders walked, so that they open relative to it at any depth.
class FileWalker {
public:
  using Folder = std::shared_ptr<const FolderReader>;
  // `folder` holds the file's place open; keep it as long as the place is used.
  using Visit = std::function<void(const FilePlace& place, const Folder& folder)>;

  FileWalker(Reporter& reporter, Visit visit) : m_reporter(reporter), m_visit(std::move(visit)) {}

  void walk(const char* folderPath);

private:
  struct Entry {
    std::size_t nameOffset;
    std::size_t nameLength;
    bool isFolder;
    int linkError;  // a link that cannot be followed, reported in its place
  };

  void walkFolder(const FolderReader* parent, std::size_t nameStart);
  std::shared_ptr<FolderReader> readEntries(const FolderReader* parent, std::size_t nameStart,
                                            std::vector<Entry>& entries, std::string& names);
  bool enterFolder(const FolderReader& folder);

  Reporter& m_reporter;
  Visit m_visit;
  std::string m_path;  // the folder or file being visited; grows and shrinks as we descend
  std::vector<FolderReader::Identity> m_openFolders;  // guards against linked folder loops
};

}  // namespace velmora
