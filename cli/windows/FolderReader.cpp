/*
 * Lists one folder through a Windows file search whose state sits behind m_state. open starts the
 * search and already receives the first entry, so it sets pending, and next hands that entry out
 * before it asks findNext for another. When next returns false, readError tells a finished listing
 * (0) from one that broke off. The search handle stays open until the destructor, so release and
 * reopen do nothing.
 */
#include "FolderReader.h"

#include "WidePath.h"
#include "WindowsErrno.h"

#include <string>
#include <windows.h>

namespace velmora {

struct FolderReader::State {
  std::wstring path;
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found{};
  std::string name;  // the last entry's name handed out
  bool pending = false;  // `found` holds an entry not handed out yet
  int readError = 0;
};

namespace {

bool isDots(const wchar_t* name) { return name[0] == L'.' && (!name[1] || (name[1] == L'.' && !name[2])); }

// FindNextFile tells its end from its failure only by the last error.
bool findNext(HANDLE search, WIN32_FIND_DATAW& found, int& readError) {
  // open succeeds with an invalid handle when the search finds no file; the listing then ends here
  // with readError still 0.
  if (search == INVALID_HANDLE_VALUE) return false;
  if (FindNextFileW(search, &found)) return true;
  if (GetLastError() != ERROR_NO_MORE_FILES) readError = errnoFromLastError();
  return false;
}

}  // namespace

FolderReader::FolderReader() : m_state(std::make_unique<State>()) {}

FolderReader::~FolderReader() {
  if (m_state->search != INVALID_HANDLE_VALUE) FindClose(m_state->search);
}

// Windows opens by whole path; the services take long paths only in their wide forms.
bool FolderReader::open(const FolderReader*, const char*, const char* path) {
  m_state->path = widePath(path);
  const bool separatorLast = m_state->path.ends_with(L'\\') || m_state->path.ends_with(L'/');
  const std::wstring pattern = m_state->path + (separatorLast ? L"*" : L"\\*");
  m_state->search = FindFirstFileW(pattern.c_str(), &m_state->found);
  if (m_state->search == INVALID_HANDLE_VALUE) {
    // An empty folder, rarely: not even "." came back.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    return failWithLastError();
  }
  m_state->pending = true;
  return true;
}

FilePlace FolderReader::place(const char* path, const char*) const { return FilePlace(path); }

void FolderReader::release() {}
bool FolderReader::reopen(const FolderReader&) { return true; }
bool FolderReader::isOpen() const { return true; }
std::size_t FolderReader::openCount() { return 0; }

bool FolderReader::identity(Identity& id) const {
  // Access 0 is enough to query the information, and CreateFile opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE folder = CreateFileW(m_state->path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(folder, &info) != 0;
  CloseHandle(folder);
  if (!known) return false;
  id = {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return true;
}

bool FolderReader::next(const char*& name, bool& isFolder, int& entryError) {
  entryError = 0;
  State& state = *m_state;
  while (state.pending || findNext(state.search, state.found, state.readError)) {
    state.pending = false;
    const DWORD attributes = state.found.dwFileAttributes;
    // The folder's own "." and ".." entries are dropped, since a caller descending into them would
    // never finish.
    if (isDots(state.found.cFileName) || (attributes & FILE_ATTRIBUTE_DEVICE)) continue;
    state.name = narrowName(state.found.cFileName);
    // The pointer refers to state.name, so it holds only until a later call finds another entry or
    // the reader is destroyed.
    name = state.name.c_str();
    isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
  }
  return false;
}

int FolderReader::readError() const { return m_state->readError; }

}  // namespace velmora
