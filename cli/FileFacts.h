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
  // Read only by its own attribute: on POSIX a file we may read that no one has a write bit for
  // (a 0444 file), on Windows the read-only attribute. Any other file we may not write is a
  // matter of permissions, not of the file being read only.
  bool isReadOnly() const { return m_readOnly; }

private:
  Kind m_kind = Kind::Other;
  bool m_readOnly = false;
};

}  // namespace velmora
