#pragma once

namespace velmora {

// What the companion learns about a path from one status call before it touches the file.
// One implementation per system (posix/, windows/).
class FileFacts {
public:
  enum class Kind { Folder, Regular, Other };

  // False when the path cannot be examined; errno says why. Links are followed.
  bool read(const char* path);

  Kind kind() const { return m_kind; }
  // Read only as the editor sees it: POSIX when no one has a write bit or the process may not
  // write (so a 0444 file is read only even for root), Windows by the read-only attribute.
  bool isReadOnly() const { return m_readOnly; }

private:
  Kind m_kind = Kind::Other;
  bool m_readOnly = false;
};

}  // namespace velmora
