#include "TrailerWriter.h"

#include "PendingWrite.h"
#include "TagFile.h"
#include "TrailerTail.h"

namespace velmora {

using Kind = WriteResult::Kind;

bool TrailerWriter::sizeChanged(WriteResult& result) const {
  std::int64_t size = 0;
  bool writeProtected = false;
  if (const FileError error = m_file.regularFileSize(size, writeProtected))
    result = WriteResult::failed(error);
  else if (size != m_tail.fileSize())
    result = {Kind::Changed};
  else
    return false;
  return true;
}

WriteResult TrailerWriter::write(const TrailerBytes& trailer) {
  if (m_tail.hasMagic() && !m_tail.isComplete()) return {Kind::TooShort};
  const bool appended = !m_tail.hasMagic();
  m_at = appended ? m_tail.fileSize() : m_tail.fileSize() - static_cast<std::int64_t>(kTrailerSize);
  const PendingWrite pending(m_file, m_at, trailer, appended ? nullptr : &m_tail.trailer());
  return place(trailer);
}

// The size is looked at again just before the write: another program's append since the read
// would otherwise be overwritten, or have a trailer placed in front of it.
WriteResult TrailerWriter::place(const TrailerBytes& trailer) {
  WriteResult result;
  if (sizeChanged(result)) return result;
  const TagFile::Transfer written = m_tail.hasMagic() ? m_file.writeAt(m_at, trailer.data(), trailer.size())
                                                      : m_file.append(trailer.data(), trailer.size(), m_at);
  if (written.bytes == trailer.size()) return result;
  undo(m_file, written.bytes);
  return WriteResult::failed(written.error);
}

void TrailerWriter::undo(const TagFile& file, std::size_t written) const {
  if (written == 0) return;
  if (m_tail.hasMagic()) {
    file.writeAt(m_at, m_tail.trailer().data(), written);  // only what we overwrote
    return;
  }
  // Cut only our own bytes: when another program appended behind them, they stay.
  std::int64_t size = 0;
  bool writeProtected = false;
  if (!file.regularFileSize(size, writeProtected) && size == m_at + static_cast<std::int64_t>(written))
    file.truncate(m_at);
}

// After a remove, the same rewrite puts the dropped trailer back at the end it was cut from.
WriteResult TrailerWriter::closeOrUndo() {
  const FileError error = m_file.closeOrUndo([this](const TagFile& file) { undo(file, kTrailerSize); });
  return error ? WriteResult::failed(error) : WriteResult{};
}

WriteResult TrailerWriter::remove() {
  if (!m_tail.hasMagic()) return {Kind::NotTagged};
  if (!m_tail.isComplete()) return {Kind::TooShort};
  WriteResult result;
  if (sizeChanged(result)) return result;
  m_at = m_tail.fileSize() - static_cast<std::int64_t>(kTrailerSize);
  if (const FileError error = m_file.truncate(m_at)) return WriteResult::failed(error);
  return result;
}

}  // namespace velmora
