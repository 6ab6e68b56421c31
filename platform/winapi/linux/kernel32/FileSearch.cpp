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
#include <utility>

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

// The rank, then the first 15 folded bytes, in two integers that order as listsBefore does: most
// comparisons of a large folder end there. No name holds a zero byte, so a shorter name's padding
// sorts first, as its being a prefix does.
struct SortKey {
  std::uint64_t high;
  std::uint64_t low;
  std::uint32_t place;
};

SortKey sortKeyOf(const std::string& name, std::uint32_t place) {
  constexpr std::size_t kBytesPerWord = 8;
  auto byteAt = [&](std::size_t i) -> std::uint64_t { return i < name.size() ? folded(name[i]) : 0u; };
  SortKey key{static_cast<std::uint64_t>(rankOf(name)), 0, place};
  for (std::size_t i = 0; i + 1 < kBytesPerWord; ++i) key.high = key.high << 8 | byteAt(i);
  for (std::size_t i = kBytesPerWord - 1; i < 2 * kBytesPerWord - 1; ++i) key.low = key.low << 8 | byteAt(i);
  return key;
}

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

FileSearch* FileSearch::start(const std::string& pattern, bool kindsOnly) {
  std::string folder, mask;
  splitPattern(pattern, folder, mask);
  auto* search = new FileSearch;
  if (!search->read(folder, mask, kindsOnly)) {
    delete search;
    return nullptr;
  }
  search->sort();
  return search;
}

bool FileSearch::read(const std::string& folder, const std::string& mask, bool kindsOnly) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
    return false;
  }
  if (kindsOnly) {
    readKinds(dir, mask);
  } else {
    readStatuses(dir, mask);
  }
  closedir(dir);
  if (m_entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}

void FileSearch::readStatuses(DIR* dir, const std::string& mask) {
  const int folderFd = dirfd(dir);
  const FolderWriteAccess writeAccess(folderFd);
  while (const dirent* entry = readdir(dir)) {
    if (!matchesWildcard(entry->d_name, mask.c_str())) continue;
    struct statx status {};
    if (!statusOf(folderFd, entry->d_name, status)) continue;  // gone since the folder was read
    m_entries.push_back(Entry{entry->d_name,
                              attributesFor(entry->d_name, status.stx_mode, writeAccess.isReadOnly(entry->d_name, status)),
                              status.stx_size, fileTimeOf(status.stx_mtime)});
  }
}

// The listing's own type where it gives one; a link, whose target decides (a link to a folder is a
// folder), or a file system that gives none costs a status call.
void FileSearch::readKinds(DIR* dir, const std::string& mask) {
  constexpr DWORD kKindAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
  const int folderFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (!matchesWildcard(entry->d_name, mask.c_str())) continue;
    unsigned mode = entry->d_type == DT_DIR ? S_IFDIR : S_IFREG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      if (!statusOf(folderFd, entry->d_name, status)) continue;
      mode = status.st_mode;
    }
    m_entries.push_back(Entry{entry->d_name, attributesFor(entry->d_name, mode, false) & kKindAttributes, 0, {}});
  }
}

void FileSearch::sort() {
  // "." first, then "..", then the rest by their folded bytes. Sorting keys and places, not the
  // entries themselves, keeps a large folder's sort in the cache.
  std::vector<SortKey> order;
  order.reserve(m_entries.size());
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    order.push_back(sortKeyOf(m_entries[i].name, static_cast<std::uint32_t>(i)));
  std::sort(order.begin(), order.end(), [this](const SortKey& a, const SortKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return listsBefore(m_entries[a.place].name, m_entries[b.place].name);
  });
  std::vector<Entry> sorted;
  sorted.reserve(m_entries.size());
  for (const SortKey& key : order) sorted.push_back(std::move(m_entries[key.place]));
  m_entries = std::move(sorted);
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

// Limiting to folders is advisory on Windows too; a file system may list every entry.
HANDLE WINAPI FindFirstFileExA(LPCSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS searchOp,
                               LPVOID searchFilter, DWORD) {
  const bool knownLevel = level == FindExInfoStandard || level == FindExInfoBasic || level == FindExInfoKindOnly;
  const bool knownOp = searchOp == FindExSearchNameMatch || searchOp == FindExSearchLimitToDirectories;
  if (!pattern || !data || !knownLevel || !knownOp || searchFilter) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  FileSearch* search = FileSearch::start(pattern, level == FindExInfoKindOnly);
  if (!search) return INVALID_HANDLE_VALUE;
  search->next(*static_cast<LPWIN32_FIND_DATAA>(data));
  return search->handle();
}

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  return FindFirstFileExA(pattern, FindExInfoStandard, data, FindExSearchNameMatch, nullptr, 0);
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
