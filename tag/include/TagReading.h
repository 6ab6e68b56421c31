#pragma once

#include "FileError.h"
#include "FilePlace.h"
#include "NoteVerdict.h"
#include "SaveRefusal.h"
#include "TrailerTail.h"

namespace velmora {

class TagFile;

// What reading a file's end found. A file that cannot be read is never taken for one without a
// tag: writing after such a read would overwrite fields that were never seen.
class [[nodiscard]] TagReading {
public:
  enum class Status { CannotRead, Changed, Locked, Untagged, Tagged };

  // Untagged: an untagged file's first bytes are read too, to tell whether it looks like a movie.
  enum class Sniff { No, Untagged };

  // One status call and one positioned read on a file already open. Where a killed writer's
  // note matches the file, what it held before the half-write (what the next writer restores).
  // A writer's reading leaves the second look at a file changed lately to the writer (Recheck).
  static TagReading of(const TagFile& file, Sniff sniff = Sniff::No,
                       TrailerTail::Recheck recheck = TrailerTail::Recheck::Now);
  // Opens the file for reading only, takes no lock, and closes it again.
  static TagReading ofPath(const FilePlace& place, Sniff sniff = Sniff::No);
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
  // What the status call found where no regular file was, for CannotRead with no system error.
  FileError::Found found() const { return m_error.found; }
  // CannotRead because the file would not even open (missing, a folder opened for writing, ...).
  bool failedToOpen() const { return m_failedToOpen; }
  // Ends with the magic but is shorter than a trailer, so there are no fields to read or replace.
  bool isTooShort() const { return m_status == Status::Tagged && !m_tail.isComplete(); }
  const TrailerTail& tail() const { return m_tail; }
  // What a note a killed writer left on the file came to.
  NoteVerdict note() const { return m_note; }
  // Tagged, or untagged and sniffed with a movie's signature.
  bool looksLikeMovie() const { return m_status == Status::Tagged || m_looksLikeMovie; }
  // Whether the file this reading saw may be saved: its status call tells a file that is not
  // regular or that no one may write, so a reading under a writer's lock decides it for good.
  SaveRefusal saveRefusal() const;

private:
  Status m_status = Status::CannotRead;
  FileError m_error;
  bool m_failedToOpen = false;
  bool m_looksLikeMovie = false;
  NoteVerdict m_note = NoteVerdict::None;
  TrailerTail m_tail;

  void honourNote(const TagFile& file);
  void sniff(const TagFile& file);
};

}  // namespace velmora
