#pragma once

#include "FieldWidths.h"

#include <cstdint>

namespace velmora {

class TagFile;

// The kernel may stop a write at a page boundary when the writer is killed, so a trailer that
// crosses one can be left half-written. For such a write a note is left on the file (an
// extended attribute) saying how to put the file back as it was, and removed once the write is
// complete; the next writer, under the lock, finds a note left behind and undoes the half-write
// before it reads. The note is kept small: the file system then holds it inside the file's own
// record, where it costs no more than the write. Where the file system keeps no notes, nothing
// is recorded and nothing can be undone.
class PendingWrite {
public:
  // Before `trailer` is written at `offset`, over `old` when it replaces a trailer (nullptr when
  // it is appended, `offset` then being the size the writer read).
  PendingWrite(const TagFile& file, std::int64_t offset, const TrailerBytes& trailer, const TrailerBytes* old);
  ~PendingWrite();
  PendingWrite(const PendingWrite&) = delete;
  PendingWrite& operator=(const PendingWrite&) = delete;

  // Only a file whose end lies this close after a page boundary can hold a half-written trailer:
  // an append cut at the boundary, or a trailer in place that crosses it.
  static bool mayHoldHalfWrite(std::int64_t fileSize);
  // Undoes a half-write that a note left behind describes, when the file shows exactly that
  // half-write, and drops the note. True when there was a note.
  static bool undoLeftover(const TagFile& file);

private:
  const TagFile& m_file;
  bool m_noted = false;
};

}  // namespace velmora
