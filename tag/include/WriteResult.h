#pragma once

#include "FileError.h"

namespace velmora {

// What a change to a file's trailer came to. NotTagged: there was no trailer to remove.
// TooShort: the file ends with the magic but is shorter than a trailer. Changed: the file's size
// changed between reading its end and writing it (another program appends to it), so nothing
// was written. Locked: another program held the file's lock for longer than the wait allowed.
// ReadOnly, NotRegular: the file may not be saved at all (SaveRefusal says how that is decided).
// NoteRefused: the file holds a killed writer's note that asks for more than a cut write can
// have done, so the file is left for the user. Failed: `error` says which call failed and why.
struct [[nodiscard]] WriteResult {
  enum class Kind { Done, NotTagged, TooShort, Changed, Locked, ReadOnly, NotRegular, NoteRefused, Failed };

  WriteResult() = default;
  WriteResult(Kind what, FileError why = {}) : kind(what), error(why) {}
  static WriteResult failed(FileError why) { return {Kind::Failed, why}; }

  Kind kind = Kind::Done;
  FileError error;
  // Done, but the file's times could not be set back as asked.
  FileError timesNotKept;
  // Failed, and what was written could not be put back either: the file may hold part of the
  // change (and keeps the note that lets the next writer undo it, where there is one).
  FileError notPutBack;
  // Done, but the write's note could not be removed; it no longer fits the file, so the next
  // writer drops it.
  FileError noteLeft;

  friend bool operator==(const WriteResult& result, Kind wanted) { return result.kind == wanted; }
};

}  // namespace velmora
