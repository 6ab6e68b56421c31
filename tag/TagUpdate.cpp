#include "TagUpdate.h"

#include "PendingWrite.h"
#include "TrailerWriter.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace velmora {

namespace {
constexpr std::chrono::milliseconds kLongestPause(50);
}  // namespace

TagUpdate::TagUpdate(const FilePlace& place, Times times, const LockWait& wait)
    : m_keepTimes(times == Times::Keep) {
  if (const FileError error = m_file.open(place, TagFile::Access::ReadWrite)) {
    m_reading = TagReading::cannotOpen(error);
  } else if (lock(wait) && takeTimes()) {
    m_reading = readUndoingHalfWrites();
  }
}

// A note is looked for only where a half-write can be, so most files cost no extra call.
TagReading TagUpdate::readUndoingHalfWrites() {
  const TagReading reading = TagReading::of(m_file);
  const bool undone = reading.isKnown() && PendingWrite::mayHoldHalfWrite(reading.tail().fileSize()) &&
                      PendingWrite::undoLeftover(m_file);
  return undone ? TagReading::of(m_file) : reading;
}

// Tried again with growing pauses rather than waited on, so that the wait has an end on every
// system and needs no signal to break it.
bool TagUpdate::lock(const LockWait& wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::chrono::milliseconds pause(1);
  bool told = false;
  while (const FileError error = m_file.tryLockExclusive()) {
    if (error.code != EAGAIN && error.code != EACCES) {
      m_reading = TagReading::cannotRead(error);
      return false;
    }
    const Clock::duration waited = Clock::now() - start;
    if (waited >= wait.limit) {
      m_reading = TagReading::locked();
      return false;
    }
    if (!told && waited >= kLongLockWait) {
      told = true;
      if (wait.onLongWait) wait.onLongWait();
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, wait.limit - waited));
    pause = std::min(pause * 2, kLongestPause);
  }
  return true;
}

// Before the read, which may itself move the access time. Setting them to what they are proves
// that they can be set back.
bool TagUpdate::takeTimes() {
  if (!m_keepTimes) return true;
  m_timesError = m_file.readTimes(m_times);
  if (!m_timesError) m_timesError = m_file.writeTimes(m_times);
  return !m_timesError;
}

bool TagUpdate::refuses(WriteResult& result) const {
  if (m_timesError)
    result = WriteResult::failed(m_timesError);
  else if (m_reading.status() == TagReading::Status::Locked)
    result = {WriteResult::Kind::Locked, m_reading.failure()};
  else if (!m_reading.isKnown())
    result = WriteResult::failed(m_reading.failure());
  else
    return false;
  return true;
}

WriteResult TagUpdate::write(const TrailerBytes& trailer) {
  WriteResult result;
  if (refuses(result)) return result;
  TrailerWriter writer(m_file, m_reading.tail());
  return finish(writer, writer.write(trailer));
}

WriteResult TagUpdate::remove() {
  WriteResult result;
  if (refuses(result)) return result;
  TrailerWriter writer(m_file, m_reading.tail());
  return finish(writer, writer.remove());
}

WriteResult TagUpdate::finish(TrailerWriter& writer, WriteResult result) {
  const FileError timesNotKept = m_keepTimes ? m_file.writeTimes(m_times) : FileError{};
  if (result == WriteResult::Kind::Done)
    result = writer.closeOrUndo();
  else
    m_file.close();
  result.timesNotKept = timesNotKept;
  return result;
}

}  // namespace velmora
