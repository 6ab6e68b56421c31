#pragma once

#include "FileError.h"
#include "NoteRecord.h"
#include "NoteVerdict.h"

#include <cstdint>

namespace velmora {

class TagFile;
class TrailerTail;

// A note a writer left on a file (PendingWrite), judged against the file as it is now. It is
// believed only for the file it was made for (the same volume and node: a copy made with its
// attributes is another file) and the write it was made for (the file's last change follows the
// note's own moment closely, and the file holds exactly what that write cut short leaves). Even
// then it may only cut what an append added past the old end or put back bytes of the trailer's
// own place.
class LeftNote {
public:
  // Looks for a note only where a half-write can be (PendingWrite::mayHoldHalfWrite of `size`).
  // `error` is set when the file could not be examined.
  static LeftNote judge(const TagFile& file, std::int64_t size, FileError& error);

  NoteVerdict verdict() const { return m_verdict; }
  // For a matching note: the file's end as it was before the half-write.
  [[nodiscard]] FileError restoreView(const TagFile& file, TrailerTail& tail) const;
  // For a matching note, under the writer's lock: puts the file back (flushed when asked), then
  // drops the note. The note stays when the file could not be put back.
  [[nodiscard]] FileError undo(const TagFile& file, bool flush) const;
  // For a stale note.
  [[nodiscard]] static FileError drop(const TagFile& file);

  // How long after the note's own moment the write it describes may come and still be its write.
  static constexpr std::int64_t kWriteFollowsWithinSeconds = 10;

private:
  static NoteVerdict verdictOf(const TagFile& file, const NoteRecord& record, FileError& error);
  static bool showsHalfWrite(const TagFile& file, const NoteRecord& record, FileError& error);

  NoteVerdict m_verdict = NoteVerdict::None;
  NoteRecord m_record;
};

}  // namespace velmora
