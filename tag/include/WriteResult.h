#pragma once

namespace velmora {

// What a change to a file's trailer came to. NotTagged: there was no trailer to remove.
// TooShort: the file ends with the magic but is shorter than a trailer. Changed: the file's size
// changed between reading its end and writing it (another program appends to it), so nothing
// was written. Locked: another program held the file's lock for longer than the wait allowed.
// Failed: the system's error says why.
enum class WriteResult { Done, NotTagged, TooShort, Changed, Locked, Failed };

// A result with the system's error where it happened (0 unless Failed).
struct WriteOutcome {
  WriteResult result = WriteResult::Done;
  int error = 0;

  friend bool operator==(const WriteOutcome& outcome, WriteResult kind) { return outcome.result == kind; }
};

}  // namespace velmora
