#pragma once

#include <cstdint>
#include <string>

namespace velmora::test {

// A large file that takes next to no disk space, with positioned access to it, on POSIX and
// Windows alike (the tag core's own file calls are what the tests check, so these are apart).
class SparseFile {
public:
  enum class Mode { Create, Open };

  SparseFile(const std::string& path, Mode mode);
  ~SparseFile();
  SparseFile(const SparseFile&) = delete;
  SparseFile& operator=(const SparseFile&) = delete;

  bool isOpen() const;
  // Grows the file with a hole, not with written zeros.
  bool setSize(std::int64_t size);
  bool writeAt(std::int64_t offset, const std::string& bytes);
  std::string readAt(std::int64_t offset, std::size_t size) const;
  // Bytes the file system keeps as data rather than holes.
  std::int64_t dataBytes() const;

private:
  std::string m_path;
  std::intptr_t m_handle;
};

}  // namespace velmora::test
