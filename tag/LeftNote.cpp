/*
 * Decides whether a note found on a file still describes a half-write that is there, and takes the
 * file, or a view of its end, back. judge() goes from cheap tests to costly ones: size, decoding,
 * bounds, identity and time, then a hash of the bytes. restoreView() and undo() work from the
 * record it stored, so they need a verdict of Matches first.
 */
#include "LeftNote.h"

#include "PendingWrite.h"
#include "TagFile.h"
#include "TrailerTail.h"

#include <cerrno>
#include <optional>

namespace velmora {

LeftNote LeftNote::judge(const TagFile& file, std::int64_t size, FileError& error) {
  LeftNote left;
  std::string note;
  if (!PendingWrite::mayHoldHalfWrite(size)) return left;
  if (const FileError noNote = file.readNote(note)) {
    // Longer than any note of ours: made by hand, and not ours to drop.
    if (noNote.code == ERANGE) left.m_verdict = NoteVerdict::Refused;
    // Every other failure to read counts as no note, and `error` stays untouched.
    return left;
  }
  const std::optional<NoteRecord> record = NoteRecord::decode(note);
  if (!record || !record->staysInBounds()) {
    left.m_verdict = NoteVerdict::Refused;
    return left;
  }
  left.m_record = *record;
  left.m_verdict = verdictOf(file, *record, error);
  return left;
}

NoteVerdict LeftNote::verdictOf(const TagFile& file, const NoteRecord& record, FileError& error) {
  TagFile::Identity identity;
  TagFile::Stamp stamp;
  if ((error = file.identify(identity, stamp))) return NoteVerdict::None;
  const std::int64_t window = kWriteFollowsWithinSeconds * TagFile::stampUnitsPerSecond();
  // A `madeAt` of 0 comes from a writer that stopped before setting its note the second time, so
  // its write never began.
  const bool sameWrite = identity == record.file && record.madeAt != 0 && stamp.changed >= record.madeAt &&
                         stamp.changed - record.madeAt <= window && stamp.size == record.halfWrittenSize();
  if (!sameWrite) return NoteVerdict::Stale;
  return showsHalfWrite(file, record, error) ? NoteVerdict::Matches : NoteVerdict::Stale;
}

// Someone else's bytes that merely end where ours would have are not the half-write.
bool LeftNote::showsHalfWrite(const TagFile& file, const NoteRecord& record, FileError& error) {
  TrailerBytes there{};
  // staysInBounds() has already held `before` below kTrailerSize, so this read cannot overrun
  // `there`.
  const std::size_t wanted = record.hashedBytes();
  const TagFile::Transfer read = file.readAt(record.offset, there.data(), wanted);
  error = read.error;
  return read.bytes == wanted && NoteRecord::hashOf(there.data(), wanted) == record.hash;
}

FileError LeftNote::restoreView(const TagFile& file, TrailerTail& tail) const {
  if (m_record.kind == NoteRecord::Kind::Appended) return tail.readAsIfCut(file, m_record.offset);
  tail.putBack(m_record.fixAt, m_record.fix);
  return {};
}

FileError LeftNote::undo(const TagFile& file, bool flush) const {
  FileError error;
  if (m_record.kind == NoteRecord::Kind::Appended) {
    error = file.truncate(m_record.offset);
  } else {
    // With offset 4000 and fixAt 90 the fix lands at 4090. A short write becomes EIO, so the note
    // stays for another try.
    const TagFile::Transfer written =
        file.writeAt(m_record.offset + static_cast<std::int64_t>(m_record.fixAt), m_record.fix.data(), m_record.fix.size());
    error = written.error;
    if (!error && written.bytes != m_record.fix.size()) error = {FileError::Operation::Write, EIO};
  }
  if (!error && flush) error = file.flush(TagFile::Flush::Data);
  return error ? error : file.removeNote();
}

FileError LeftNote::drop(const TagFile& file) { return file.removeNote(); }

}  // namespace velmora
