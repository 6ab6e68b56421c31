#include "TrailerWriter.h"

#include "PendingWrite.h"
#include "TagFile.h"
#include "TrailerTail.h"

#include <cerrno>

namespace velmora {

namespace {

WriteOutcome failed(int error) { return {WriteResult::Failed, error}; }

}  // namespace

bool TrailerWriter::sizeChanged(WriteOutcome& outcome) const {
  std::int64_t size = 0;
  bool writeProtected = false;
  if (!m_file.regularFileSize(size, writeProtected))
    outcome = failed(errno);
  else if (size != m_tail.fileSize())
    outcome = {WriteResult::Changed, 0};
  else
    return false;
  return true;
}

WriteOutcome TrailerWriter::write(const TrailerBytes& trailer) {
  if (m_tail.hasMagic() && !m_tail.isComplete()) return {WriteResult::TooShort, EINVAL};
  const bool appended = !m_tail.hasMagic();
  m_at = appended ? m_tail.fileSize() : m_tail.fileSize() - static_cast<std::int64_t>(kTrailerSize);
  const PendingWrite pending(m_file, m_at, trailer, appended ? nullptr : &m_tail.trailer());
  return place(trailer);
}

// The size is looked at again just before the write: another program's append since the read
// would otherwise be overwritten, or have a trailer placed in front of it.
WriteOutcome TrailerWriter::place(const TrailerBytes& trailer) {
  WriteOutcome outcome;
  if (sizeChanged(outcome)) return outcome;
  const std::size_t written = m_tail.hasMagic() ? m_file.writeAt(m_at, trailer.data(), trailer.size())
                                                : m_file.append(trailer.data(), trailer.size(), m_at);
  if (written == trailer.size()) return outcome;
  outcome = failed(errno);
  undo(m_file, written);
  return outcome;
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
  if (file.regularFileSize(size, writeProtected) && size == m_at + static_cast<std::int64_t>(written))
    file.truncate(m_at);
}

// After a remove, the same rewrite puts the dropped trailer back at the end it was cut from.
WriteOutcome TrailerWriter::closeOrUndo() {
  if (m_file.closeOrUndo([this](const TagFile& file) { undo(file, kTrailerSize); })) return {};
  return failed(errno);
}

WriteOutcome TrailerWriter::remove() {
  if (!m_tail.hasMagic()) return {WriteResult::NotTagged, 0};
  if (!m_tail.isComplete()) return {WriteResult::TooShort, EINVAL};
  WriteOutcome outcome;
  if (sizeChanged(outcome)) return outcome;
  m_at = m_tail.fileSize() - static_cast<std::int64_t>(kTrailerSize);
  return m_file.truncate(m_at) ? outcome : failed(errno);
}

}  // namespace velmora
