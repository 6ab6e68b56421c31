#pragma once

#include "FileError.h"
#include "FilePlace.h"
#include "TrailerTail.h"

namespace velmora {

class TagFile;

// What reading a file's end found. A file that cannot be read is never taken for one without a
// tag: writing after such a read would overwrite fields that were never seen.
class TagReading {
public:
  enum class Status { CannotRead, Changed, Locked, Untagged, Tagged };

  // One status call and one positioned read on a file already open.
  static TagReading of(const TagFile& file);
  // Opens the file for reading only, takes no lock, and closes it again.
  static TagReading ofPath(const FilePlace& place);
  static TagReading cannotRead(FileError error);
  static TagReading cannotOpen(FileError error);
  // Another program held the lock for longer than the writer would wait.
  static TagReading locked();

  Status status() const { return m_status; }
  // Untagged or Tagged: what the file holds is known.
  bool isKnown() const { return m_status == Status::Untagged || m_status == Status::Tagged; }
  // The system's error for CannotRead; EAGAIN for Changed and Locked, as trying again may succeed.
  int error() const { return m_error.code; }
  // The call that failed, with that error.
  const FileError& failure() const { return m_error; }
  // CannotRead because the file would not even open (missing, a folder opened for writing, ...).
  bool failedToOpen() const { return m_failedToOpen; }
  // Ends with the magic but is shorter than a trailer, so there are no fields to read or replace.
  bool isTooShort() const { return m_status == Status::Tagged && !m_tail.isComplete(); }
  const TrailerTail& tail() const { return m_tail; }

private:
  Status m_status = Status::CannotRead;
  FileError m_error;
  bool m_failedToOpen = false;
  TrailerTail m_tail;
};

}  // namespace velmora
