#include "TrailerTail.h"

#include "TagFile.h"

#include <algorithm>
#include <cerrno>

namespace velmora {

bool TrailerTail::readFrom(const TagFile& file) {
  m_count = 0;
  if (!file.regularFileSize(m_fileSize)) return false;
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(m_fileSize, kTrailerSize));
  const std::int64_t got = file.readAt(m_fileSize - static_cast<std::int64_t>(wanted), m_bytes.data(), wanted);
  if (got < 0) return false;
  if (static_cast<std::size_t>(got) != wanted) {
    errno = EIO;  // the file shrank under us; its end is not where we looked
    return false;
  }
  m_count = wanted;
  return true;
}

}  // namespace velmora
