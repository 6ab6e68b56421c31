#include "FileWalker.h"

#include "Reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {

namespace {

bool isFolderEntry(int folderFd, const dirent& entry, bool& isFile) {
  if (entry.d_type == DT_DIR || entry.d_type == DT_REG) {
    isFile = entry.d_type == DT_REG;
    return entry.d_type == DT_DIR;
  }
  // Links and file systems that do not report types: look at what the name leads to.
  struct stat status;
  isFile = false;
  if (::fstatat(folderFd, entry.d_name, &status, 0) != 0) return false;
  isFile = S_ISREG(status.st_mode);
  return S_ISDIR(status.st_mode);
}

bool isDots(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

}  // namespace

void FileWalker::walk(const char* path) {
  struct stat status;
  if (::stat(path, &status) != 0) {
    m_reporter.error(path, std::strerror(errno));
  } else if (S_ISDIR(status.st_mode)) {
    m_path = path;
    walkFolder();
  } else if (S_ISREG(status.st_mode)) {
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
  if (m_path.back() != '/') m_path += '/';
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
  DIR* folder = ::opendir(m_path.c_str());
  if (!folder) {
    m_reporter.error(m_path.c_str(), std::strerror(errno));
    return false;
  }
  if (!enterFolder(::dirfd(folder))) {
    m_reporter.note(m_path.c_str(), "a link back to a folder above it; not walked again");
    ::closedir(folder);
    return false;
  }
  while (const dirent* entry = ::readdir(folder)) {
    bool isFile = false;
    if (isDots(entry->d_name)) continue;
    const bool isFolder = isFolderEntry(::dirfd(folder), *entry, isFile);
    if (!isFolder && !isFile) continue;  // pipes, devices, sockets, dangling links
    entries.push_back({names.size(), isFolder});
    names.append(entry->d_name, std::strlen(entry->d_name) + 1);
  }
  ::closedir(folder);
  return true;
}

bool FileWalker::enterFolder(int fd) {
  struct stat status{};
  if (::fstat(fd, &status) != 0) status = {};  // cannot tell: assume it is new
  const std::pair<dev_t, ino_t> id{status.st_dev, status.st_ino};
  if (id.second != 0 && std::find(m_openFolders.begin(), m_openFolders.end(), id) != m_openFolders.end())
    return false;
  m_openFolders.push_back(id);
  return true;
}

}  // namespace velmora
