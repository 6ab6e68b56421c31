#include "FileWalker.h"

#include "ErrorText.h"
#include "PathSyntax.h"
#include "Reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora {

void FileWalker::walk(const char* folderPath) {
  m_path = folderPath;
  walkFolder(nullptr, 0);
}

// m_path holds the folder's whole path, its own name starting at `nameStart`.
void FileWalker::walkFolder(FolderReader* parent, std::size_t nameStart) {
  std::vector<Entry> entries;
  std::string names;
  if (FolderReader::openCount() >= m_folderLimit) m_drain();
  const std::shared_ptr<FolderReader> folder = readEntries(parent, nameStart, entries, names);
  if (!folder) return;
  m_walkPath.push_back(folder.get());
  keepWithinLimit();
  const auto byName = [&](const Entry& a, const Entry& b) {
    return std::strcmp(names.c_str() + a.nameOffset, names.c_str() + b.nameOffset) < 0;
  };
  std::sort(entries.begin(), entries.end(), byName);
  if (!PathSyntax::endsWithSeparator(m_path)) m_path += PathSyntax::separator();
  const std::size_t base = m_path.size();
  for (const Entry& entry : entries) {
    if (!folder->isOpen()) break;  // lost on the way back from a folder inside it, and reported
    m_path.resize(base);
    m_path.append(names, entry.nameOffset, entry.nameLength);
    if (entry.error)
      m_reporter.error(m_path.c_str(), errorText(entry.error).c_str());
    else if (entry.isFolder)
      walkFolder(folder.get(), base);
    else
      m_visit(folder->place(m_path.c_str(), m_path.c_str() + base), folder);
  }
  m_path.resize(base);
  m_openFolders.pop_back();
  m_walkPath.pop_back();
  if (!parent) return;
  if (const int error = returnTo(parent, *folder)) reportLost(nameStart, error);
}

void FileWalker::reportLost(std::size_t nameStart, int error) {
  // ESTALE from POSIX: it moved while the folders inside it were walked.
  const std::string problem = errorText(error) + "; the rest of it is left out";
  m_reporter.error(m_path.substr(0, nameStart).c_str(), problem.c_str());
}

// At the limit a folder opens only once every place handed out is back, so that no file is being
// read while it takes one descriptor over; the outermost folders are then let go of. The
// innermost, just opened, stays.
void FileWalker::keepWithinLimit() {
  while (FolderReader::openCount() > m_folderLimit && m_released + 1 < m_walkPath.size())
    m_walkPath[m_released++]->release();
}

// 0 when `parent` is open again, else why not. The places handed out may hold folders of their
// own, so they are given back before the walk takes one more; a folder lost on the way up loses
// every released one above it for the same reason, as there is nothing left to come back from.
int FileWalker::returnTo(FolderReader* parent, const FolderReader& folder) {
  if (m_released < m_walkPath.size()) return 0;
  m_released = m_walkPath.size() - 1;
  if (!folder.isOpen()) return m_lostError;
  if (FolderReader::openCount() >= m_folderLimit) m_drain();
  if (parent->reopen(folder)) return 0;
  if (errno == EMFILE || errno == ENFILE) {
    m_drain();
    if (parent->reopen(folder)) return 0;
  }
  m_lostError = errno;
  return m_lostError;
}

// Reads the whole folder before visiting any of it.
std::shared_ptr<FolderReader> FileWalker::readEntries(FolderReader* parent, std::size_t nameStart,
                                                      std::vector<Entry>& entries, std::string& names) {
  auto folder = std::make_shared<FolderReader>();
  if (!folder->open(parent, m_path.c_str() + nameStart, m_path.c_str())) {
    m_reporter.error(m_path.c_str(), errorText(errno).c_str());
    return nullptr;
  }
  if (!enterFolder(*folder)) {
    m_reporter.note(m_path.c_str(), "a link back to a folder above it; not walked again");
    return nullptr;
  }
  const char* name = nullptr;
  bool isFolder = false;
  int entryError = 0;
  while (folder->next(name, isFolder, entryError)) {
    const std::size_t length = std::strlen(name);
    entries.push_back({names.size(), length, isFolder, entryError});
    names.append(name, length + 1);
  }
  // What was listed before the failure is still walked; the folder is named as not read whole.
  if (const int error = folder->readError()) m_reporter.error(m_path.c_str(), errorText(error).c_str());
  return folder;
}

bool FileWalker::enterFolder(const FolderReader& folder) {
  FolderReader::Identity id;
  const bool known = folder.identity(id);
  if (known && std::find(m_openFolders.begin(), m_openFolders.end(), id) != m_openFolders.end()) return false;
  m_openFolders.push_back(known ? id : FolderReader::Identity{});
  return true;
}

}  // namespace velmora
