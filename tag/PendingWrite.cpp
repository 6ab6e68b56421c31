#include "PendingWrite.h"

#include "TagFile.h"

#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

namespace {

// Every page size is a multiple of this, so a write that crosses none of its boundaries crosses
// none of the system's.
constexpr std::int64_t kPageSize = 4096;

// The note: the trailer's offset (8 bytes, little-endian), kind, the trailer's bytes before the
// boundary, a hash of what a half-write leaves (8 bytes), where in the trailer the undo writes,
// then the bytes it writes.
enum Kind : char { kAppended = 'a', kInPlace = 'p' };
constexpr std::size_t kHeaderSize = 19;

std::uint64_t hashOf(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
  return hash;
}

void putNumber(std::string& note, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) note[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t numberAt(const std::string& note, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 8; i-- > 0;) value = value << 8 | static_cast<unsigned char>(note[at + i]);
  return value;
}

std::string_view bytesOf(const TrailerBytes& trailer, std::size_t from, std::size_t to) {
  return {reinterpret_cast<const char*>(trailer.data()) + from, to - from};
}

std::string makeNote(std::int64_t offset, Kind kind, std::size_t before, std::uint64_t hash, std::size_t fixAt,
                     std::string_view fix) {
  std::string note(kHeaderSize, '\0');
  putNumber(note, 0, static_cast<std::uint64_t>(offset));
  note[8] = kind;
  note[9] = static_cast<char>(before);
  putNumber(note, 10, hash);
  note[18] = static_cast<char>(fixAt);
  return note.append(fix);
}

// A half-write of an append leaves the bytes before the boundary, which are cut off again. One in
// place leaves new bytes before it and old ones after, which matters only where the change spans
// the boundary; then the smaller side of the change is kept for the undo. Empty: no note needed.
std::string noteFor(std::int64_t offset, std::size_t before, const TrailerBytes& trailer, const TrailerBytes* old) {
  if (!old) return makeNote(offset, kAppended, before, hashOf(trailer.data(), before), 0, {});
  std::size_t first = 0, last = kTrailerSize;
  while (first < kTrailerSize && trailer[first] == (*old)[first]) ++first;
  while (last > first && trailer[last - 1] == (*old)[last - 1]) --last;
  if (first >= before || last <= before) return {};  // a half-write leaves the old or the new trailer
  TrailerBytes half = *old;
  std::memcpy(half.data(), trailer.data(), before);
  const std::uint64_t hash = hashOf(half.data(), kTrailerSize);
  if (before - first <= last - before)
    return makeNote(offset, kInPlace, before, hash, first, bytesOf(*old, first, before));
  return makeNote(offset, kInPlace, before, hash, before, bytesOf(trailer, before, last));
}

// How many bytes from the offset a half-write would have left, or 0 when the note does not fit
// the file as it is.
std::size_t halfWritten(const std::string& note, std::int64_t offset, std::int64_t size) {
  const auto before = static_cast<unsigned char>(note[9]);
  if (note[8] == kAppended) return size == offset + before ? before : 0;
  const bool fits = static_cast<unsigned char>(note[18]) + note.size() - kHeaderSize <= kTrailerSize;
  return fits && size >= offset + static_cast<std::int64_t>(kTrailerSize) ? kTrailerSize : 0;
}

void undo(const TagFile& file, const std::string& note) {
  const auto offset = static_cast<std::int64_t>(numberAt(note, 0));
  const auto before = static_cast<unsigned char>(note[9]);
  std::int64_t size = 0;
  bool writeProtected = false;
  if (before == 0 || before >= kTrailerSize || file.regularFileSize(size, writeProtected)) return;
  const std::size_t seen = halfWritten(note, offset, size);
  TrailerBytes there{};
  if (seen == 0 || file.readAt(offset, there.data(), seen).bytes != seen) return;
  if (hashOf(there.data(), seen) != numberAt(note, 10)) return;  // not the half-write: someone else's bytes
  if (note[8] == kAppended) {
    file.truncate(offset);
    return;
  }
  const std::string fix = note.substr(kHeaderSize);
  file.writeAt(offset + static_cast<unsigned char>(note[18]), fix.data(), fix.size());
}

}  // namespace

PendingWrite::PendingWrite(const TagFile& file, std::int64_t offset, const TrailerBytes& trailer,
                           const TrailerBytes* old)
    : m_file(file) {
  const auto before = static_cast<std::size_t>(kPageSize - offset % kPageSize);
  if (before >= kTrailerSize) return;  // within one page: the write is whole or absent
  const std::string note = noteFor(offset, before, trailer, old);
  m_noted = !note.empty() && !file.writeNote(note);
}

PendingWrite::~PendingWrite() {
  if (m_noted) m_file.removeNote();
}

bool PendingWrite::mayHoldHalfWrite(std::int64_t fileSize) {
  return fileSize % kPageSize < static_cast<std::int64_t>(kTrailerSize);
}

bool PendingWrite::undoLeftover(const TagFile& file) {
  std::string note;
  if (file.readNote(note)) return false;
  if (note.size() >= kHeaderSize) undo(file, note);
  file.removeNote();
  return true;
}

}  // namespace velmora
