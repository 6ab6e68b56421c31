#pragma once

#include "FolderReader.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class Reporter;

// Expands the paths given on the command line into files: a file stands for itself, a
// folder for every regular file below it, each folder's entries in byte order of their names.
class FileWalker {
public:
  using Visit = std::function<void(const char* path)>;

  FileWalker(Reporter& reporter, Visit visit) : m_reporter(reporter), m_visit(std::move(visit)) {}

  void walk(const char* path);

private:
  struct Entry {
    std::size_t nameOffset;
    bool isFolder;
  };

  void walkFolder();
  bool readEntries(std::vector<Entry>& entries, std::string& names);
  bool enterFolder(const FolderReader& folder);

  Reporter& m_reporter;
  Visit m_visit;
  std::string m_path;  // the folder or file being visited; grows and shrinks as we descend
  std::vector<FolderReader::Identity> m_openFolders;  // guards against linked folder loops
};

}  // namespace velmora
