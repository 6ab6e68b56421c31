#include "TrailerWriter.h"

#include "PendingWrite.h"
#include "TagFile.h"
#include "TrailerTail.h"

#include <cerrno>

namespace velmora {

using Kind = WriteResult::Kind;

namespace {

WriteResult failedAndNotPutBack(FileError why, FileError notPutBack) {
  WriteResult result = WriteResult::failed(why);
  result.notPutBack = notPutBack;
  return result;
}

}  // namespace

// Under our lock only a writer that takes none can change the file; as for a read, only a file
// changed lately can be changing still, so only then is its size looked at again, in the one
// second look the writer's reading left to this.
bool TrailerWriter::sizeChanged(WriteResult& result) const {
  if (!TagFile::isRecent(m_tail.stamp())) return false;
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

// A note that could not be made to last would not be there to undo a cut write, so the write
// does not start. The note is kept where the write could be neither finished nor put back.
WriteResult TrailerWriter::write(const TrailerBytes& trailer) {
  if (m_tail.hasMagic() && !m_tail.isComplete()) return {Kind::TooShort};
  const bool appended = !m_tail.hasMagic();
  m_at = appended ? m_tail.fileSize() : m_tail.fileSize() - static_cast<std::int64_t>(kTrailerSize);
  PendingWrite pending(m_file, m_at, trailer, appended ? nullptr : &m_tail.trailer(), m_flush);
  WriteResult result = pending.error() ? WriteResult::failed(pending.error()) : place(trailer);
  if (!result.notPutBack) result.noteLeft = pending.settle();
  return result;
}

// The size is looked at again just before the write: another program's append since the read
// would otherwise be overwritten, or have a trailer placed in front of it.
WriteResult TrailerWriter::place(const TrailerBytes& trailer) {
  WriteResult result;
  if (sizeChanged(result)) return result;
  const TagFile::Transfer written = m_tail.hasMagic() ? m_file.writeAt(m_at, trailer.data(), trailer.size())
                                                      : m_file.append(trailer.data(), trailer.size(), m_at);
  m_wrote = written.bytes > 0;
  if (written.bytes == trailer.size()) return flushedOrUndone();
  return failedAndNotPutBack(written.error, undo(m_file, written.bytes));
}

// A flush that fails may have left any part of the change on the storage: it is put back, and
// the change reported as failed.
WriteResult TrailerWriter::flushedOrUndone() {
  if (!m_flush) return {};
  const FileError error = m_file.flush(TagFile::Flush::Data);
  return error ? failedAndNotPutBack(error, undo(m_file, kTrailerSize)) : WriteResult{};
}

FileError TrailerWriter::undo(const TagFile& file, std::size_t written) const {
  if (written == 0) return {};
  if (m_tail.hasMagic()) {
    const TagFile::Transfer putBack = file.writeAt(m_at, m_tail.trailer().data(), written);  // only what we overwrote
    return putBack.bytes == written ? FileError{} : putBack.error;
  }
  // Cut only our own bytes: when another program appended behind them, they stay.
  std::int64_t size = 0;
  bool writeProtected = false;
  if (const FileError error = file.regularFileSize(size, writeProtected)) return error;
  return size == m_at + static_cast<std::int64_t>(written) ? file.truncate(m_at) : FileError{};
}

// After a remove, the same rewrite puts the dropped trailer back at the end it was cut from.
WriteResult TrailerWriter::closeOrUndo() {
  FileError notPutBack;
  const FileError error =
      m_file.closeOrUndo([this, &notPutBack](const TagFile& file) { notPutBack = undo(file, kTrailerSize); });
  return error ? failedAndNotPutBack(error, notPutBack) : WriteResult{};
}

WriteResult TrailerWriter::remove() {
  if (!m_tail.hasMagic()) return {Kind::NotTagged};
  if (!m_tail.isComplete()) return {Kind::TooShort};
  WriteResult result;
  if (sizeChanged(result)) return result;
  m_at = m_tail.fileSize() - static_cast<std::int64_t>(kTrailerSize);
  if (const FileError error = m_file.truncate(m_at)) return WriteResult::failed(error);
  m_wrote = true;
  return flushedOrUndone();
}

}  // namespace velmora
