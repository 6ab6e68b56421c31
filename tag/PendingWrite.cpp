#include "PendingWrite.h"

#include "TagFile.h"

#include <cstring>
#include <string>

namespace velmora {

namespace {

// Every page size is a multiple of this, so a write that crosses none of its boundaries crosses
// none of the system's.
constexpr std::int64_t kPageSize = 4096;

// The note: offset (8 bytes, little-endian), kind, the bytes before the boundary, a hash of what a
// half-write leaves, then what to write back.
enum Kind : char { kAppended = 'a', kRestoreStart = 's', kFinishEnd = 'e' };
constexpr std::size_t kHeaderSize = 18;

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

std::string header(std::int64_t offset, Kind kind, std::size_t before, std::uint64_t hash) {
  std::string note(kHeaderSize, '\0');
  putNumber(note, 0, static_cast<std::uint64_t>(offset));
  note[8] = kind;
  note[9] = static_cast<char>(before);
  putNumber(note, 10, hash);
  return note;
}

// A half-write of an append leaves the bytes before the boundary, which are cut off again. One in
// place leaves new bytes before it and old ones after; the smaller side is kept for the undo.
std::string noteFor(std::int64_t offset, std::size_t before, const TrailerBytes& trailer, const TrailerBytes* old) {
  if (!old) return header(offset, kAppended, before, hashOf(trailer.data(), before));
  TrailerBytes half = *old;
  std::memcpy(half.data(), trailer.data(), before);
  const std::uint64_t hash = hashOf(half.data(), kTrailerSize);
  if (before <= kTrailerSize / 2)
    return header(offset, kRestoreStart, before, hash) + std::string(reinterpret_cast<const char*>(old->data()), before);
  return header(offset, kFinishEnd, before, hash) +
         std::string(reinterpret_cast<const char*>(trailer.data()) + before, kTrailerSize - before);
}

void undo(const TagFile& file, const std::string& note) {
  const auto offset = static_cast<std::int64_t>(numberAt(note, 0));
  const auto before = static_cast<unsigned char>(note[9]);
  const std::size_t seen = note[8] == kAppended ? before : kTrailerSize;
  std::int64_t size = 0;
  bool writeProtected = false;
  TrailerBytes there{};
  if (before == 0 || before >= kTrailerSize || !file.regularFileSize(size, writeProtected)) return;
  if (note[8] == kAppended ? size != offset + before : size < offset + static_cast<std::int64_t>(kTrailerSize)) return;
  if (file.readAt(offset, there.data(), seen) != static_cast<std::int64_t>(seen)) return;
  if (hashOf(there.data(), seen) != numberAt(note, 10)) return;  // not the half-write: someone else's bytes
  const std::string fix = note.substr(kHeaderSize);
  if (note[8] == kAppended)
    file.truncate(offset);
  else
    file.writeAt(note[8] == kRestoreStart ? offset : offset + before, fix.data(), fix.size());
}

}  // namespace

PendingWrite::PendingWrite(const TagFile& file, std::int64_t offset, const TrailerBytes& trailer,
                           const TrailerBytes* old)
    : m_file(file) {
  const auto before = static_cast<std::size_t>(kPageSize - offset % kPageSize);
  if (before >= kTrailerSize) return;  // within one page: the write is whole or absent
  m_noted = file.writeNote(noteFor(offset, before, trailer, old));
}

PendingWrite::~PendingWrite() {
  if (m_noted) m_file.removeNote();
}

void PendingWrite::undoLeftover(const TagFile& file) {
  std::string note;
  if (!file.readNote(note)) return;
  if (note.size() >= kHeaderSize) undo(file, note);
  file.removeNote();
}

}  // namespace velmora
