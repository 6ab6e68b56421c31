#include "FolderReader.h"

#include "FileFacts.h"
#include "WindowsErrno.h"

#include <string>
#include <windows.h>

namespace velmora {

struct FolderReader::State {
  std::string path;
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA found{};
  bool pending = false;  // `found` holds an entry not handed out yet
};

namespace {

bool isDots(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

}  // namespace

FolderReader::FolderReader() : m_state(std::make_unique<State>()) {}

FolderReader::~FolderReader() {
  if (m_state->search != INVALID_HANDLE_VALUE) FindClose(m_state->search);
}

// Windows opens by whole path; the services take long paths only in their wide forms.
bool FolderReader::open(const FolderReader*, const char*, const char* path) {
  m_state->path = path;
  const bool separatorLast = m_state->path.ends_with('\\') || m_state->path.ends_with('/');
  const std::string pattern = m_state->path + (separatorLast ? "*" : "\\*");
  m_state->search = FindFirstFileA(pattern.c_str(), &m_state->found);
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
  FileFacts facts;
  if (!facts.read(m_state->path.c_str()) || facts.node() == 0) return false;
  id = {facts.volume(), facts.node()};
  return true;
}

bool FolderReader::next(const char*& name, bool& isFolder, int& linkError) {
  linkError = 0;
  State& state = *m_state;
  while (state.pending || (state.search != INVALID_HANDLE_VALUE && FindNextFileA(state.search, &state.found))) {
    state.pending = false;
    const DWORD attributes = state.found.dwFileAttributes;
    if (isDots(state.found.cFileName) || (attributes & FILE_ATTRIBUTE_DEVICE)) continue;
    name = state.found.cFileName;
    isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
  }
  return false;
}

}  // namespace velmora
