#include "PendingWrite.h"

#include "NoteRecord.h"
#include "TagFile.h"

#include <cstring>
#include <optional>

namespace velmora {

namespace {

using Kind = NoteRecord::Kind;

NoteRecord recordOf(std::int64_t offset, Kind kind, std::size_t before, std::uint64_t hash) {
  NoteRecord record;
  record.offset = offset;
  record.kind = kind;
  record.before = before;
  record.hash = hash;
  return record;
}

std::string bytesOf(const TrailerBytes& trailer, std::size_t from, std::size_t to) {
  return {reinterpret_cast<const char*>(trailer.data()) + from, to - from};
}

// A half-write of an append leaves the bytes before the boundary, which are cut off again. One in
// place leaves new bytes before it and old ones after, which matters only where the change spans
// the boundary; then the smaller side of the change is kept for the undo. None: no note needed.
std::optional<NoteRecord> noteFor(std::int64_t offset, std::size_t before, const TrailerBytes& trailer,
                                  const TrailerBytes* old) {
  if (!old) return recordOf(offset, Kind::Appended, before, NoteRecord::hashOf(trailer.data(), before));
  std::size_t first = 0, last = kTrailerSize;
  while (first < kTrailerSize && trailer[first] == (*old)[first]) ++first;
  while (last > first && trailer[last - 1] == (*old)[last - 1]) --last;
  if (first >= before || last <= before) return std::nullopt;  // a half-write leaves the old or the new trailer
  TrailerBytes half = *old;
  std::memcpy(half.data(), trailer.data(), before);
  NoteRecord record = recordOf(offset, Kind::InPlace, before, NoteRecord::hashOf(half.data(), kTrailerSize));
  const bool keepOld = before - first <= last - before;
  record.fixAt = keepOld ? first : before;
  record.fix = keepOld ? bytesOf(*old, first, before) : bytesOf(trailer, before, last);
  return record;
}

}  // namespace

PendingWrite::PendingWrite(const TagFile& file, std::int64_t offset, const TrailerBytes& trailer,
                           const TrailerBytes* old, bool flush)
    : m_file(file) {
  const std::size_t before = NoteRecord::bytesBeforeBoundary(offset);
  if (before >= kTrailerSize) return;  // within one page: the write is whole or absent
  if (std::optional<NoteRecord> record = noteFor(offset, before, trailer, old)) setNote(*record, flush);
}

// Set twice: the change time the first setting gives is the note's own moment, which the write
// must follow closely for the note to be believed. A file system that keeps no notes gets none,
// and the write goes on as it would there.
void PendingWrite::setNote(NoteRecord& record, bool flush) {
  TagFile::Stamp stamp;
  if (m_file.identify(record.file, stamp) || m_file.writeNote(record.encode())) return;
  m_noted = true;
  if ((m_error = m_file.identify(record.file, stamp))) return;
  record.madeAt = stamp.changed;
  if (!(m_error = m_file.writeNote(record.encode())) && flush) m_error = m_file.flush(TagFile::Flush::Everything);
}

FileError PendingWrite::settle() {
  if (!m_noted) return {};
  m_noted = false;
  return m_file.removeNote();
}

bool PendingWrite::mayHoldHalfWrite(std::int64_t fileSize) {
  return fileSize % NoteRecord::kPageSize < static_cast<std::int64_t>(kTrailerSize);
}

}  // namespace velmora
