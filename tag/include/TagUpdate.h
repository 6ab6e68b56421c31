#pragma once

#include "TagFile.h"
#include "TagReading.h"
#include "WriteResult.h"

namespace velmora {

// A read-modify-write of one file's trailer through one descriptor, under an exclusive lock from
// the read to the write, so the editor and the companion never lose each other's changes. The
// lock is held until the change is made or the update is dropped.
class TagUpdate {
public:
  enum class Times { Change, Keep };

  // Opens `path` for reading and writing, waits for the lock, then reads the file's end: what
  // another writer left before we got the lock is what we see. With Times::Keep the file's times
  // are taken first and checked to be settable, so a change that could not keep them is never made.
  explicit TagUpdate(const FilePlace& place, Times times = Times::Change);

  const TagReading& reading() const { return m_reading; }
  // Not zero when Times::Keep was asked for and the times cannot be set back (errno value); the
  // file is then left alone.
  int timesError() const { return m_timesError; }
  // False when times were to be kept and setting them back after the change failed.
  bool timesKept() const { return m_timesKept; }

  // Each makes the change, sets the times back when asked and closes the file. They refuse, with
  // errno set from the reading, unless reading().isKnown() and the times can be kept.
  WriteResult write(const TrailerBytes& trailer);
  WriteResult remove();

private:
  bool takeTimes();
  bool refuses() const;
  WriteResult finish(WriteResult result);

  FilePlace m_place;
  TagFile m_file;
  TagReading m_reading;
  bool m_keepTimes;
  TagFile::Times m_times;
  int m_timesError = 0;
  bool m_timesKept = true;
};

}  // namespace velmora
