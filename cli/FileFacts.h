#pragma once

#include <cstdint>

namespace velmora {

// What the companion learns about a path from one status call before it touches the file, and
// putting the file's times back afterwards. One implementation per system (posix/, windows/).
class FileFacts {
public:
  enum class Kind { Folder, Regular, Other };
  // Seconds and nanoseconds since the system's own epoch; 64-bit where time_t may be 32.
  struct Time {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
  };

  // False when the path cannot be examined; errno says why. Links are followed.
  bool read(const char* path);

  Kind kind() const { return m_kind; }
  std::int64_t size() const { return m_size; }
  // Read only as the editor sees it: POSIX when no one has a write bit or the process may not
  // write (so a 0444 file is read only even for root), Windows by the read-only attribute.
  bool isReadOnly() const { return m_readOnly; }

  // Sets the file's access and modification times back to what read() saw.
  bool restoreTimes(const char* path) const;

private:
  Kind m_kind = Kind::Other;
  std::int64_t m_size = 0;
  bool m_readOnly = false;
  Time m_accessTime;
  Time m_modificationTime;
};

}  // namespace velmora
