/*
 * Judges what tag a file carries from one pass over its end: the tail is read, a note left by a
 * cut write is applied to the copy in memory, and only then is the magic looked for. The first
 * failure ends the pass and travels in m_error.
 */
#include "TagReading.h"

#include "LeftNote.h"
#include "MovieSignature.h"
#include "TagFile.h"

#include <array>
#include <cerrno>

namespace velmora {

TagReading TagReading::of(const TagFile& file, Sniff sniff, TrailerTail::Recheck recheck) {
  TagReading reading;
  switch (reading.m_tail.readFrom(file, reading.m_error, recheck)) {
    case TrailerTail::Outcome::Read:
      // Must come before the magic test, since restoring the view can change the tail that test
      // looks at.
      reading.honourNote(file);
      // Starting afresh also drops the tail and the note's verdict, so a partly restored view
      // never gets out.
      if (reading.m_error) return cannotRead(reading.m_error);
      reading.m_status = reading.m_tail.hasMagic() ? Status::Tagged : Status::Untagged;
      if (reading.m_status == Status::Untagged && sniff == Sniff::Untagged) reading.sniff(file);
      break;
    case TrailerTail::Outcome::Changed:
      reading.m_status = Status::Changed;
      // No call failed here, so the reading supplies an error of its own for callers to report.
      reading.m_error = {FileError::Operation::Read, EAGAIN};
      break;
    case TrailerTail::Outcome::Failed: break;
  }
  return reading;
}

TagReading TagReading::ofPath(const FilePlace& place, Sniff sniff) {
  TagFile file;
  if (const FileError error = file.open(place, TagFile::Access::Read)) return cannotOpen(error);
  return of(file, sniff);
}

void TagReading::honourNote(const TagFile& file) {
  const LeftNote left = LeftNote::judge(file, m_tail.fileSize(), m_error);
  m_note = left.verdict();
  if (m_note == NoteVerdict::Matches && !m_error) m_error = left.restoreView(file, m_tail);
}

// Only an untagged file is sniffed: a tag already says the file is one to write.
void TagReading::sniff(const TagFile& file) {
  std::array<unsigned char, MovieSignature::kHeadSize> head;
  const TagFile::Transfer read = file.readAt(0, head.data(), head.size());
  if (read.error) {
    *this = cannotRead(read.error);
    return;
  }
  // A 200-byte file passes on 200 bytes; the rest of the buffer is uninitialised and must stay
  // out.
  m_looksLikeMovie = MovieSignature::matches(std::span(head.data(), read.bytes));
}

SaveRefusal TagReading::saveRefusal() const {
  // Asked before isKnown(), because a file of another kind shows itself only through the error.
  if (m_error.isNotRegular()) return SaveRefusal::NotRegular;
  if (isKnown() && m_tail.isWriteProtected()) return SaveRefusal::ReadOnly;
  return SaveRefusal::None;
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
