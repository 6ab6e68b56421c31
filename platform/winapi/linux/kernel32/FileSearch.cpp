#include "kernel32/FileSearch.h"

#include "kernel32/FileAttributes.h"
#include "kernel32/FolderWriteAccess.h"
#include "kernel32/HandleRegistry.h"
#include "kernel32/SystemError.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace winapi {
namespace {

HandleRegistry<FileSearch>& searches() {
  static HandleRegistry<FileSearch> registry;
  return registry;
}

// NTFS orders names by their upper-case form, so "_" comes after the letters.
unsigned char folded(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

int rankOf(const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; }

// One pass over the folded bytes; equal folds fall back to the exact bytes.
bool listsBefore(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]);
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

void splitPattern(const std::string& pattern, std::string& folder, std::string& mask) {
  const std::size_t slash = pattern.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    mask = pattern;
    return;
  }
  folder = slash == 0 ? "/" : pattern.substr(0, slash);
  mask = pattern.substr(slash + 1);
}

}  // namespace

bool matchesWildcard(const char* name, const char* mask) {
  if (std::strcmp(mask, "*.*") == 0) return true;
  if (*mask == '\0') return *name == '\0';
  if (*mask == '*') return matchesWildcard(name, mask + 1) || (*name && matchesWildcard(name + 1, mask));
  if (*name == '\0') return false;
  return (*mask == '?' || folded(*mask) == folded(*name)) && matchesWildcard(name + 1, mask + 1);
}

FileSearch::FileSearch() { searches().add(this); }
FileSearch::~FileSearch() { searches().remove(this); }

FileSearch* FileSearch::fromHandle(HANDLE handle) { return searches().find(handle); }

FileSearch* FileSearch::start(const std::string& pattern) {
  std::string folder, mask;
  splitPattern(pattern, folder, mask);
  auto* search = new FileSearch;
  if (!search->read(folder, mask)) {
    delete search;
    return nullptr;
  }
  search->sort();
  return search;
}

bool FileSearch::read(const std::string& folder, const std::string& mask) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
    return false;
  }
  const int folderFd = dirfd(dir);
  const FolderWriteAccess writeAccess(folderFd);
  while (const dirent* entry = readdir(dir)) {
    if (!matchesWildcard(entry->d_name, mask.c_str())) continue;
    struct statx status {};
    if (!statusOf(folderFd, entry->d_name, status)) continue;  // gone since the folder was read
    const std::string name = entry->d_name;
    m_entries.push_back(Entry{name, rankOf(name),
                              attributesFor(entry->d_name, status.stx_mode, writeAccess.isReadOnly(entry->d_name, status)),
                              status.stx_size, fileTimeOf(status.stx_mtime)});
  }
  closedir(dir);
  if (m_entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}

void FileSearch::sort() {
  // "." first, then "..", then the rest by their folded bytes.
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    return a.rank != b.rank ? a.rank < b.rank : listsBefore(a.name, b.name);
  });
}

bool FileSearch::next(WIN32_FIND_DATAA& data) {
  if (m_next == m_entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return false;
  }
  const Entry& entry = m_entries[m_next++];
  data = WIN32_FIND_DATAA{};
  data.dwFileAttributes = entry.attributes;
  data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime = entry.written;
  data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(entry.size & 0xffffffffu);
  std::memcpy(data.cFileName, entry.name.c_str(), std::min(entry.name.size() + 1, sizeof data.cFileName));
  data.cFileName[sizeof data.cFileName - 1] = '\0';
  return true;
}

}  // namespace winapi

using winapi::FileSearch;

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  FileSearch* search = FileSearch::start(pattern);
  if (!search) return INVALID_HANDLE_VALUE;
  search->next(*data);
  return search->handle();
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  FileSearch* search = FileSearch::fromHandle(find);
  if (!search || !data) return winapi::refuseInvalidHandle();
  return search->next(*data);
}

BOOL WINAPI FindClose(HANDLE find) {
  FileSearch* search = FileSearch::fromHandle(find);
  if (!search) return winapi::refuseInvalidHandle();
  delete search;
  return TRUE;
}
