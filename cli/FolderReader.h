#pragma once

#include "FilePlace.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmora {

// The files and folders in one folder, in the order the system lists them; "." and "..", and
// entries that are neither (pipes, sockets, devices), are left out. Links are followed; one that
// leads nowhere or round in a loop is handed out with the error that says so.
// On POSIX a folder inside another opens relative to it, and so do the files in it, so a tree
// of any depth is reached. One implementation per system (posix/, windows/).
class FolderReader {
public:
  // Names the folder itself, so that a link back to an outer folder can be told apart.
  struct Identity {
    std::uint64_t volume = 0;
    std::uint64_t node = 0;
    bool operator==(const Identity&) const = default;
  };

  FolderReader();
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // `path` is the folder's whole path; `parent` (may be null) the open folder holding it as `name`.
  // False when the folder cannot be listed; errno says why.
  bool open(const FolderReader* parent, const char* name, const char* path);
  // False when the system cannot tell; the folder then counts as one not seen before.
  bool identity(Identity& id) const;
  // The next entry; its name stays valid until the next call. False at the end, and when the
  // folder cannot be read further (readError() then says why). `entryError` is not 0 for an
  // entry that cannot be looked at: a link that cannot be followed (ENOENT, ELOOP), or any other
  // failure of its status call (EACCES, EIO).
  bool next(const char*& name, bool& isFolder, int& entryError);
  // Why the listing stopped before its end; 0 when it reached it.
  int readError() const;
  // An entry of this folder, for opening it while the folder stays open.
  FilePlace place(const char* path, const char* name) const;

  // Below the descriptor limit a walk deeper than the limit lets go of outer folders once their
  // entries are read, and comes back to each from the folder inside it ("..", checked to be the
  // same folder). Windows holds no descriptor for a folder: there they do nothing.
  void release();
  // False when the folder cannot be opened again or is no longer the one left; errno says why.
  // `inner` must be open.
  bool reopen(const FolderReader& inner);
  bool isOpen() const;
  // Folders open in this process now.
  static std::size_t openCount();

private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace velmora
