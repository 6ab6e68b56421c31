#include "TagUpdate.h"

#include "TrailerWriter.h"

#include <cerrno>

namespace velmora {

TagUpdate::TagUpdate(const FilePlace& place, Times times) : m_place(place), m_keepTimes(times == Times::Keep) {
  if (!m_file.open(place, TagFile::Access::ReadWrite))
    m_reading = TagReading::cannotOpen(errno);
  else if (!m_file.lockExclusive())
    m_reading = TagReading::cannotRead(errno);
  else if (takeTimes())
    m_reading = TagReading::of(m_file);
}

// Before the read, which may itself move the access time. Setting them to what they are proves
// that they can be set back.
bool TagUpdate::takeTimes() {
  if (!m_keepTimes) return true;
  if (m_file.readTimes(m_times) && m_file.writeTimes(m_times)) return true;
  m_timesError = errno;
  return false;
}

bool TagUpdate::refuses() const {
  if (m_timesError) {
    errno = m_timesError;
    return true;
  }
  if (m_reading.isKnown()) return false;
  errno = m_reading.error();
  return true;
}

TrailerWriter::Result TagUpdate::write(const TrailerBytes& trailer) {
  if (refuses()) return TrailerWriter::Result::Failed;
  return finish(TrailerWriter::write(m_file, m_reading.tail(), trailer));
}

TrailerWriter::Result TagUpdate::remove() {
  if (refuses()) return TrailerWriter::Result::Failed;
  return finish(TrailerWriter::remove(m_file, m_reading.tail()));
}

TrailerWriter::Result TagUpdate::finish(TrailerWriter::Result result) {
  const int error = errno;
  if (m_keepTimes) m_timesKept = m_file.writeTimes(m_times);
  if (result == TrailerWriter::Result::Done) return TrailerWriter::closeOrUndo(m_file, m_place, m_reading.tail());
  m_file.close();
  errno = error;
  return result;
}

}  // namespace velmora
