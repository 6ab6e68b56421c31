// What a HANDLE from FindFirstFile points at: one folder's entries that match a wildcard, read at
// once and put in case-insensitive name order with "." and ".." first, as Windows file systems
// list them (Linux folders enumerate in hash order). Every entry's status is read, unless the
// caller asked for the kinds alone (FindExInfoKindOnly): those the folder's own listing tells.
#pragma once

#include <windows.h>

#include <dirent.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winapi {

class FileSearch {
public:
  // Null with the last error set when the folder cannot be read or nothing matches.
  static FileSearch* start(const std::string& pattern, bool kindsOnly);
  ~FileSearch();
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  // Null for a handle that names no search.
  static FileSearch* fromHandle(HANDLE handle);
  HANDLE handle() { return this; }

  // Fills the next entry; false with ERROR_NO_MORE_FILES after the last one.
  bool next(WIN32_FIND_DATAA& data);

private:
  struct Entry {
    std::string name;
    DWORD attributes;
    std::uint64_t size;
    FILETIME written;
  };

  FileSearch();
  bool read(const std::string& folder, const std::string& mask, bool kindsOnly);
  void readStatuses(DIR* dir, const std::string& mask);
  void readKinds(DIR* dir, const std::string& mask);
  void sort();

  std::vector<Entry> m_entries;
  std::size_t m_next = 0;
};

// Whether a file name matches a wildcard with * and ?, ignoring case; "*.*" matches every name.
bool matchesWildcard(const char* name, const char* mask);

}  // namespace winapi
