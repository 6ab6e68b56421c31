#pragma once

#include "FileError.h"

namespace velmora {

// What a change to a file's trailer came to. NotTagged: there was no trailer to remove.
// TooShort: the file ends with the magic but is shorter than a trailer. Changed: the file's size
// changed between reading its end and writing it (another program appends to it), so nothing
// was written. Locked: another program held the file's lock for longer than the wait allowed.
// Failed: `error` says which call failed and why.
struct WriteResult {
  enum class Kind { Done, NotTagged, TooShort, Changed, Locked, Failed };

  WriteResult() = default;
  WriteResult(Kind what, FileError why = {}) : kind(what), error(why) {}
  static WriteResult failed(FileError why) { return {Kind::Failed, why}; }

  Kind kind = Kind::Done;
  FileError error;
  // Done, but the file's times could not be set back as asked.
  FileError timesNotKept;

  friend bool operator==(const WriteResult& result, Kind wanted) { return result.kind == wanted; }
};

}  // namespace velmora
