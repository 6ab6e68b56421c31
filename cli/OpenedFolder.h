#pragma once

#include "FilePlace.h"

#include <cstdint>
#include <string>

namespace velmora {

// The folder holding a file a writer was given, opened once, so that the file is then opened,
// looked at and renamed by its name there and never by its whole path again: a folder swapped
// for a link afterwards changes nothing, and a rename stays within the folder. Refusing links,
// no part of the path may be a symbolic link (on Windows, nor a junction): openat2's
// RESOLVE_NO_SYMLINKS where the kernel has it, one folder at a time with O_NOFOLLOW where not;
// on Windows the folder's handle is checked, and held so that it cannot be renamed away.
// Files of one folder given one after another share one opening. One implementation of the
// opening per system (posix/, windows/).
class OpenedFolder {
public:
  using Links = FilePlace::Links;

  explicit OpenedFolder(Links links) : m_links(links) {}
  ~OpenedFolder() { close(); }
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;

  // Opens the folder holding `path` (the working folder for a bare name) unless it is the one
  // open already; 0, or the system's error: ELOOP for a link refused.
  int hold(const char* path);
  // The file `path` names, as its name in the folder held; after hold(path) succeeded.
  FilePlace place(const char* path) const;
  // The folder's descriptor, for the calls relative to it (POSIX only).
  int descriptor() const { return static_cast<int>(m_handle); }
  // Names the folder; false when the system cannot tell. Asked once per opening: a descriptor
  // held names the same folder however it is renamed or replaced meanwhile.
  bool identity(std::uint64_t& volume, std::uint64_t& node);
  Links links() const { return m_links; }
  // Where the file's own name starts in `path`.
  static std::size_t nameStart(const char* path);

private:
  static constexpr std::intptr_t kNotOpen = -1;

  // Per system: the folder `folderPath` names ("" for the working folder), or kNotOpen with errno.
  static std::intptr_t open(const std::string& folderPath, Links links);
  void close();
  // Per system: the identity of the folder held.
  bool readIdentity(std::uint64_t& volume, std::uint64_t& node) const;

  Links m_links;
  std::string m_folderPath;  // as the path given spelled it
  std::intptr_t m_handle = kNotOpen;
  bool m_identityKnown = false;
  std::uint64_t m_volume = 0, m_node = 0;
};

}  // namespace velmora
