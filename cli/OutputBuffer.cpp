/*
 * Collects output in a fixed buffer and writes it out when full, on flush() or on destruction; the
 * first write error is kept and stops later writes.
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
  while (!text.empty()) {
    if (m_used == m_capacity) flush();
    const std::size_t part = std::min(text.size(), m_capacity - m_used);
    std::memcpy(m_data.get() + m_used, text.data(), part);
    m_used += part;
    text.remove_prefix(part);
  }
}

bool OutputBuffer::flush() {
  std::size_t done = 0;
  while (done < m_used && !m_error) {
    const ssize_t put = ::write(m_fd, m_data.get() + done, m_used - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) m_error = put < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(put);
  }
  // Emptied after an error too, dropping the text, since append() needs the room to go on.
  m_used = 0;
  return !m_error;
}

}  // namespace velmora
