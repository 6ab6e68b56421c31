#include "TagUpdate.h"

#include "LeftNote.h"
#include "TrailerWriter.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace velmora {

namespace {
constexpr std::chrono::milliseconds kLongestPause(50);
}  // namespace

// The note is judged before the times are taken: setting them moves the file's change time,
// which tells the write a note was made for from a later one. The reads before that cost no
// access time where the times can be kept (their owner opens without updating it).
TagUpdate::TagUpdate(const FilePlace& place, Times times, const LockWait& wait, Sync sync, TagReading::Sniff sniff)
    : m_keepTimes(times == Times::Keep), m_flush(sync == Sync::Flush) {
  if (const FileError error = m_file.open(place, TagFile::Access::ReadWrite)) {
    m_reading = TagReading::cannotOpen(error);
    judgeRefusedOpen(place, error);
  } else if (lock(wait)) {
    m_reading = readUndoingHalfWrites(sniff);
    if (m_reading.isKnown() && m_refusal == SaveRefusal::None) takeTimes();
  }
}

// Nothing is written after a refused open, so a look without the lock decides only the words.
void TagUpdate::judgeRefusedOpen(const FilePlace& place, const FileError& error) {
  if (error.code != EACCES && error.code != EPERM) return;
  if (TagReading::ofPath(place).saveRefusal() == SaveRefusal::ReadOnly) m_refusal = SaveRefusal::ReadOnly;
}

// A note is looked for only where a half-write can be, so most files cost no extra call. The
// reading honours a matching note already; the file is then put back to match it.
TagReading TagUpdate::readUndoingHalfWrites(TagReading::Sniff sniff) {
  const TagReading reading = TagReading::of(m_file, sniff, TrailerTail::Recheck::Writer);
  m_note = reading.note();
  // A file that may not be saved is not repaired either: that too would write to it.
  if ((m_refusal = reading.saveRefusal()) != SaveRefusal::None) return reading;
  if (m_note != NoteVerdict::Matches && m_note != NoteVerdict::Stale) return reading;
  if ((m_repairError = repair(m_note))) return TagReading::cannotRead(m_repairError);
  return m_note == NoteVerdict::Matches ? TagReading::of(m_file, sniff, TrailerTail::Recheck::Writer) : reading;
}

// Judged again from the file itself: the reading saw the file as it was before the half-write.
FileError TagUpdate::repair(NoteVerdict verdict) {
  if (verdict == NoteVerdict::Stale) return LeftNote::drop(m_file);
  std::int64_t size = 0;
  bool writeProtected = false;
  if (const FileError error = m_file.regularFileSize(size, writeProtected)) return error;
  FileError error;
  const LeftNote left = LeftNote::judge(m_file, size, error);
  if (error) return error;
  // Under our lock nothing changes the file; only a writer that takes no lock could.
  if (left.verdict() != NoteVerdict::Matches) return {FileError::Operation::Note, EAGAIN};
  return left.undo(m_file, m_flush);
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

// Setting them to what they are proves that they can be set back; refuses() reports a failure.
void TagUpdate::takeTimes() {
  if (!m_keepTimes) return;
  m_timesError = m_file.readTimes(m_times);
  if (!m_timesError) m_timesError = m_file.writeTimes(m_times);
}

std::optional<WriteResult> TagUpdate::refused() const {
  using Kind = WriteResult::Kind;
  if (m_refusal == SaveRefusal::ReadOnly) return WriteResult{Kind::ReadOnly};
  if (m_refusal == SaveRefusal::NotRegular) return WriteResult{Kind::NotRegular, m_reading.failure()};
  if (m_timesError) return WriteResult::failed(m_timesError);
  if (m_reading.status() == TagReading::Status::Locked) return WriteResult{Kind::Locked, m_reading.failure()};
  if (m_reading.status() == TagReading::Status::Changed) return WriteResult{Kind::Changed, m_reading.failure()};
  if (m_note == NoteVerdict::Refused) return WriteResult{Kind::NoteRefused};
  if (!m_reading.isKnown()) return WriteResult::failed(m_reading.failure());
  return std::nullopt;
}

WriteResult TagUpdate::write(const TrailerBytes& trailer) {
  if (const std::optional<WriteResult> refusal = refused()) return *refusal;
  TrailerWriter writer(m_file, m_reading.tail(), m_flush);
  return finish(writer, writer.write(trailer));
}

WriteResult TagUpdate::remove() {
  if (const std::optional<WriteResult> refusal = refused()) return *refusal;
  TrailerWriter writer(m_file, m_reading.tail(), m_flush);
  return finish(writer, writer.remove());
}

WriteResult TagUpdate::finish(TrailerWriter& writer, WriteResult result) {
  const FileError timesNotKept = m_keepTimes ? m_file.writeTimes(m_times) : FileError{};
  if (result == WriteResult::Kind::Done) {
    const FileError noteLeft = result.noteLeft;
    result = writer.closeOrUndo();
    result.noteLeft = noteLeft;
  } else if (const FileError closed = m_file.close(); closed && writer.wroteAnything() && !result.notPutBack) {
    // The change failed and was put back; a failed close may mean that putting back never arrived.
    result.notPutBack = closed;
  }
  result.timesNotKept = timesNotKept;
  return result;
}

}  // namespace velmora
