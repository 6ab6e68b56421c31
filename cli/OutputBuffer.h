#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace velmora {

// One large buffer in front of a file descriptor, so thousands of output lines cost a
// handful of write calls.
class OutputBuffer {
public:
  explicit OutputBuffer(int fd, std::size_t capacity = std::size_t{1} << 20);
  ~OutputBuffer();
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void append(std::string_view text);
  void append(char c) {
    if (m_used == m_capacity) flush();
    m_data[m_used++] = c;
  }

  // False once any write has failed (for example a closed pipe or a full disk).
  bool flush();
  // Writes all of `bytes` in as few calls as the system takes; the system's error, or 0. A console
  // shows a character whole only when one call brings all its bytes, which the C library's
  // unbuffered standard error does not do.
  static int writeAll(int fd, std::string_view bytes);
  // The system's error of the first failed write.
  int error() const { return m_error; }

private:
  int m_fd;
  std::size_t m_capacity;
  std::size_t m_used = 0;
  int m_error = 0;
  std::unique_ptr<char[]> m_data;
};

}  // namespace velmora
