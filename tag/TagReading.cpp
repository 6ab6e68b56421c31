/*
 * Turns an attempt to read a file's tail into one result that carries a status and, where it went
 * wrong, the error. The factories for failures build on each other: cannotOpen and locked start
 * from cannotRead and then mark what sets them apart.
 */
#include "TagReading.h"

#include "TagFile.h"

#include <cerrno>

namespace velmora {

TagReading TagReading::of(const TagFile& file) {
  TagReading reading;
  switch (reading.m_tail.readFrom(file, reading.m_error)) {
    case TrailerTail::Outcome::Read:
      reading.m_status = reading.m_tail.hasMagic() ? Status::Tagged : Status::Untagged;
      break;
    case TrailerTail::Outcome::Changed:
      reading.m_status = Status::Changed;
      reading.m_error = {FileError::Operation::Read, EAGAIN};
      break;
    // readFrom has already filled m_error, and the status keeps its initial value.
    case TrailerTail::Outcome::Failed: break;
  }
  return reading;
}

TagReading TagReading::ofPath(const FilePlace& place) {
  TagFile file;
  // The file is closed again on return, by its destructor.
  if (const FileError error = file.open(place, TagFile::Access::Read)) return cannotOpen(error);
  return of(file);
}

TagReading TagReading::cannotRead(FileError error) {
  TagReading reading;
  reading.m_error = error;
  return reading;
}

TagReading TagReading::locked() {
  TagReading reading = cannotRead({FileError::Operation::Lock, EAGAIN});
  reading.m_status = Status::Locked;
  return reading;
}

TagReading TagReading::cannotOpen(FileError error) {
  TagReading reading = cannotRead(error);
  reading.m_failedToOpen = true;
  return reading;
}

}  // namespace velmora
