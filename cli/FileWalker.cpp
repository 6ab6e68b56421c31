#include "FileWalker.h"

#include "FileFacts.h"
#include "Reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
bool endsWithSeparator(const std::string& path) { return path.ends_with('\\') || path.ends_with('/'); }
#else
constexpr char kSeparator = '/';
bool endsWithSeparator(const std::string& path) { return path.ends_with('/'); }
#endif

}  // namespace

void FileWalker::walk(const char* path) {
  FileFacts facts;
  if (!facts.read(path)) {
    m_reporter.error(path, std::strerror(errno));
  } else if (facts.kind() == FileFacts::Kind::Folder) {
    m_path = path;
    walkFolder();
  } else if (facts.kind() == FileFacts::Kind::Regular) {
    m_visit(path);
  } else {
    m_reporter.error(path, "not a regular file");
  }
}

void FileWalker::walkFolder() {
  std::vector<Entry> entries;
  std::string names;
  if (!readEntries(entries, names)) return;
  const auto byName = [&](const Entry& a, const Entry& b) {
    return std::strcmp(names.c_str() + a.nameOffset, names.c_str() + b.nameOffset) < 0;
  };
  std::sort(entries.begin(), entries.end(), byName);
  if (!endsWithSeparator(m_path)) m_path += kSeparator;
  const std::size_t base = m_path.size();
  for (const Entry& entry : entries) {
    m_path.resize(base);
    m_path += names.c_str() + entry.nameOffset;
    if (entry.isFolder)
      walkFolder();
    else
      m_visit(m_path.c_str());
  }
  m_path.resize(base);
  m_openFolders.pop_back();
}

// Reads the whole folder before visiting any of it, so only one folder is open at a time.
bool FileWalker::readEntries(std::vector<Entry>& entries, std::string& names) {
  FolderReader folder;
  if (!folder.open(m_path.c_str())) {
    m_reporter.error(m_path.c_str(), std::strerror(errno));
    return false;
  }
  if (!enterFolder(folder)) {
    m_reporter.note(m_path.c_str(), "a link back to a folder above it; not walked again");
    return false;
  }
  const char* name = nullptr;
  bool isFolder = false;
  while (folder.next(name, isFolder)) {
    entries.push_back({names.size(), isFolder});
    names.append(name, std::strlen(name) + 1);
  }
  return true;
}

bool FileWalker::enterFolder(const FolderReader& folder) {
  FolderReader::Identity id;
  const bool known = folder.identity(id);
  if (known && std::find(m_openFolders.begin(), m_openFolders.end(), id) != m_openFolders.end()) return false;
  m_openFolders.push_back(known ? id : FolderReader::Identity{});
  return true;
}

}  // namespace velmora
