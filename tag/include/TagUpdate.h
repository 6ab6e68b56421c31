#pragma once

#include "LockWait.h"
#include "SaveRefusal.h"
#include "TagFile.h"
#include "TagReading.h"
#include "WriteResult.h"

#include <optional>

namespace velmora {

class TrailerWriter;

// A read-modify-write of one file's trailer through one descriptor, under an exclusive lock from
// the read to the write, so the editor and the companion never lose each other's changes. The
// lock is held until the change is made or the update is dropped.
class TagUpdate {
public:
  enum class Times { Change, Keep };
  // Flush: a change is Done only once it is on the storage (and a repair is there before it).
  enum class Sync { Flush, Skip };

  // Opens `path` for reading and writing, waits for the lock as `wait` allows, reads the file's
  // end, undoing a trailer that a writer killed half-way left behind when its note fits (and
  // dropping a stale note): what another writer left before we got the lock is what we see. A
  // lock held past the wait gives a reading whose status is Locked. With Times::Keep the file's
  // times are then taken and checked to be settable, so a change that could not keep them is
  // never made. `sniff` is passed to the reading.
  explicit TagUpdate(const FilePlace& place, Times times = Times::Change, const LockWait& wait = {},
                     Sync sync = Sync::Flush, TagReading::Sniff sniff = TagReading::Sniff::No);

  const TagReading& reading() const { return m_reading; }
  // Whether the file may be saved at all, decided on the descriptor this update opened and under
  // its lock, before anything is written to it (a killed writer's leftovers included). A file the
  // open for writing was refused for is looked at through an open for reading, to tell a read-only
  // file from one the caller may not write.
  SaveRefusal refusal() const { return m_refusal; }
  // What the note of a killed writer came to: Matches, undone; Stale, dropped; Refused, left.
  NoteVerdict note() const { return m_note; }
  // Set when a matching note's undo, or a stale note's removal, failed.
  const FileError& repairError() const { return m_repairError; }
  // Set when Times::Keep was asked for and the times cannot be set back; the file is then left
  // alone.
  const FileError& timesError() const { return m_timesError; }

  // Each makes the change, sets the times back when asked (the result's timesNotKept says when
  // that failed) and closes the file. They refuse (ReadOnly or NotRegular as refusal() says,
  // Locked, or Failed with the reading's error) unless reading().isKnown() and the times can be kept.
  WriteResult write(const TrailerBytes& trailer);
  WriteResult remove();
  // What write() and remove() refuse with before making anything of the reading; nothing when
  // they may go on.
  std::optional<WriteResult> refused() const;

private:
  void judgeRefusedOpen(const FilePlace& place, const FileError& error);
  bool lock(const LockWait& wait);
  void takeTimes();
  TagReading readUndoingHalfWrites(TagReading::Sniff sniff);
  FileError repair(NoteVerdict verdict);
  WriteResult finish(TrailerWriter& writer, WriteResult result);

  TagFile m_file;
  TagReading m_reading;
  bool m_keepTimes;
  bool m_flush;
  SaveRefusal m_refusal = SaveRefusal::None;
  NoteVerdict m_note = NoteVerdict::None;
  FileError m_repairError;
  TagFile::Times m_times;
  FileError m_timesError;
};

}  // namespace velmora
