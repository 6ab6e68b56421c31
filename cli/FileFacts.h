#pragma once

#include "FilePlace.h"

#include <cstdint>

namespace velmora {

// What the companion learns about a path from one status call before it touches the file.
// One implementation per system (posix/, windows/).
class FileFacts {
public:
  enum class Kind { Folder, Regular, Other };
  // Identity: the kind, volume and node alone, which the status call tells; on POSIX the checks
  // of what the process may do with the file cost calls of their own per file.
  enum class Scope { Identity, Everything };

  // False when the file cannot be examined; errno says why. Links are followed unless the place
  // refuses them, and then a link is what is examined. On POSIX a place in an open folder is
  // examined by its name there.
  bool read(const FilePlace& place, Scope scope = Scope::Everything);

  Kind kind() const { return m_kind; }
  // The two below are read with Scope::Everything only.
  // What opening the file for writing would fail with (EACCES, EROFS, ...); 0 when it may.
  // A dry run asks instead of opening, so it takes no lock and needs no write permission.
  int writeError() const { return m_writeError; }
  // What setting the file's times back would fail with (on POSIX only the owner may); 0 when it may.
  int timesError() const { return m_timesError; }
  // Tells one file under two names apart from two files; false when the system could not say.
  bool isSameFile(const FileFacts& other) const {
    return m_node != 0 && m_volume == other.m_volume && m_node == other.m_node;
  }
  std::uint64_t volume() const { return m_volume; }
  std::uint64_t node() const { return m_node; }

private:
  Kind m_kind = Kind::Other;
  int m_writeError = 0;
  int m_timesError = 0;
  std::uint64_t m_volume = 0;
  std::uint64_t m_node = 0;  // 0: not known
};

}  // namespace velmora
