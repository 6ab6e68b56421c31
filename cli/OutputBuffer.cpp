/*
 * Gathers text in a fixed block that is written out when full, on flush() and at destruction. The
 * first write error sticks: later flushes discard their bytes unwritten, so appending goes on and
 * flush() or error() tells the caller.
 */
#include "OutputBuffer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmora {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : m_fd(fd), m_capacity(capacity), m_data(new char[capacity]) {}

OutputBuffer::~OutputBuffer() { flush(); }

void OutputBuffer::append(std::string_view text) {
  // With capacity 10 and 8 used, 5 bytes go in as 2, a flush, then 3.
  while (!text.empty()) {
    if (m_used == m_capacity) flush();
    const std::size_t part = std::min(text.size(), m_capacity - m_used);
    std::memcpy(m_data.get() + m_used, text.data(), part);
    m_used += part;
    text.remove_prefix(part);
  }
}

bool OutputBuffer::flush() {
  if (!m_error) m_error = writeAll(m_fd, std::string_view(m_data.get(), m_used));
  m_used = 0;
  return !m_error;
}

int OutputBuffer::writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, and repeating it could loop forever.
    if (put <= 0) return put < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

}  // namespace velmora
