#include "TrailerTail.h"

#include "TagFile.h"
#include "TrailerCodec.h"

#include <algorithm>
#include <cerrno>

namespace velmora {

bool TrailerTail::hasMagic() const { return endsWithMagic(m_bytes.data(), m_count); }

TrailerTail::Outcome TrailerTail::readFrom(const TagFile& file, FileError& error, Recheck recheck) {
  m_count = 0;
  if ((error = file.regularFileSize(m_fileSize, m_writeProtected, &m_stamp))) return Outcome::Failed;
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(m_fileSize, kTrailerSize));
  const TagFile::Transfer read = file.readAt(m_fileSize - static_cast<std::int64_t>(wanted), m_bytes.data(), wanted);
  if ((error = read.error)) return Outcome::Failed;
  if (read.bytes != wanted) return Outcome::Changed;
  // A read that meets another program's truncation can copy the bytes it is zeroing and still
  // come back whole. Only a file changed lately can be changing still: just then is its stamp
  // looked at again, and a reading across a change is not taken.
  if (recheck == Recheck::Now && TagFile::isRecent(m_stamp) && file.changedSince(m_stamp)) return Outcome::Changed;
  m_count = wanted;
  return Outcome::Read;
}

FileError TrailerTail::readAsIfCut(const TagFile& file, std::int64_t size) {
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(size, kTrailerSize));
  const TagFile::Transfer read = file.readAt(size - static_cast<std::int64_t>(wanted), m_bytes.data(), wanted);
  if (read.error) return read.error;
  if (read.bytes != wanted) return {FileError::Operation::Read, EIO};
  m_fileSize = size;
  m_count = wanted;
  return {};
}

void TrailerTail::putBack(std::size_t at, std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace velmora
