#pragma once

#include "FieldWidths.h"
#include "FileError.h"

#include <cstdint>

namespace velmora {

class TagFile;

// The kernel may stop a write at a page boundary when the writer is killed, so a trailer that
// crosses one can be left half-written. For such a write a note is left on the file (an
// extended attribute) saying how to put the file back as it was, and removed once the write is
// complete; the next writer, under the lock, finds a note left behind and undoes the half-write
// before it reads (LeftNote). The note is kept small: the file system then holds it inside the
// file's own record, where it costs no more than the write. Where the file system keeps no
// notes, nothing is recorded and nothing can be undone.
class PendingWrite {
public:
  // Before `trailer` is written at `offset`, over `old` when it replaces a trailer (nullptr when
  // it is appended, `offset` then being the size the writer read). With `flush` the note is on
  // the storage before the write can be.
  PendingWrite(const TagFile& file, std::int64_t offset, const TrailerBytes& trailer, const TrailerBytes* old,
               bool flush);
  PendingWrite(const PendingWrite&) = delete;
  PendingWrite& operator=(const PendingWrite&) = delete;

  // Set when the note was set but could not be made to last: the write must not go on.
  const FileError& error() const { return m_error; }
  // Once the write is whole, or undone: drops the note. A note left behind does not fit the file
  // any more, and the next writer drops it as stale.
  [[nodiscard]] FileError settle();

  // Only a file whose end lies this close after a page boundary can hold a half-written trailer:
  // an append cut at the boundary, or a trailer in place that crosses it.
  [[nodiscard]] static bool mayHoldHalfWrite(std::int64_t fileSize);

private:
  void setNote(struct NoteRecord& record, bool flush);

  const TagFile& m_file;
  bool m_noted = false;
  FileError m_error;
};

}  // namespace velmora
