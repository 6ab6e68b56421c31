/*
 * Turns a note into bytes and back, and does the arithmetic that ties it to one page boundary.
 * encode() and decode() share a fixed layout, 43 bytes and then the fix, so a change to one needs
 * the same change in the other and in kHeaderSize. decode() checks only the length and the kind;
 * staysInBounds() must pass before the numbers are used on a file.
 */
#include "NoteRecord.h"

namespace velmora {

namespace {

// The offset, the kind, the bytes before the boundary, the hash, the volume, the node, the time
// it was made (8 bytes each, little-endian, but the kind and the count), where the fix goes, then
// the fix itself.
constexpr std::size_t kHeaderSize = 8 + 1 + 1 + 8 + 8 + 8 + 8 + 1;

void putNumber(std::string& note, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) note.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads eight bytes from `at`, so the caller checks the length first; the cast stops bytes above
// 127 from sign-extending.
std::uint64_t numberAt(const std::string& note, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 8; i-- > 0;) value = value << 8 | static_cast<unsigned char>(note[at + i]);
  return value;
}

std::size_t byteAt(const std::string& note, std::size_t at) { return static_cast<unsigned char>(note[at]); }

}  // namespace

std::size_t NoteRecord::bytesBeforeBoundary(std::int64_t offset) {
  // Offset 4000 gives 96; an offset right on a boundary gives 4096, never 0.
  return static_cast<std::size_t>(kPageSize - offset % kPageSize);
}

std::uint64_t NoteRecord::hashOf(const unsigned char* bytes, std::size_t size) {
  std::uint64_t value = 0xcbf29ce484222325u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3u;
  return value;
}

std::string NoteRecord::encode() const {
  std::string note;
  note.reserve(kHeaderSize + fix.size());
  putNumber(note, static_cast<std::uint64_t>(offset));
  note.push_back(static_cast<char>(kind));
  // One byte is enough: notes are made only when `before` is less than a trailer.
  note.push_back(static_cast<char>(before));
  putNumber(note, hash);
  putNumber(note, file.volume);
  putNumber(note, file.node);
  putNumber(note, static_cast<std::uint64_t>(madeAt));
  note.push_back(static_cast<char>(fixAt));
  return note.append(fix);
}

std::optional<NoteRecord> NoteRecord::decode(const std::string& note) {
  if (note.size() < kHeaderSize) return std::nullopt;
  const char kind = note[8];
  if (kind != static_cast<char>(Kind::Appended) && kind != static_cast<char>(Kind::InPlace)) return std::nullopt;
  NoteRecord record;
  record.offset = static_cast<std::int64_t>(numberAt(note, 0));
  record.kind = static_cast<Kind>(kind);
  record.before = byteAt(note, 9);
  record.hash = numberAt(note, 10);
  record.file = {numberAt(note, 18), numberAt(note, 26)};
  record.madeAt = static_cast<std::int64_t>(numberAt(note, 34));
  record.fixAt = byteAt(note, 42);
  // The fix has no stored length: it is whatever follows the header, empty for an append.
  record.fix = note.substr(kHeaderSize);
  return record;
}

bool NoteRecord::staysInBounds() const {
  // The sign is tested first, as the remainder of a negative offset would mislead
  // bytesBeforeBoundary().
  if (offset < 0 || before == 0 || before >= kTrailerSize || bytesBeforeBoundary(offset) != before) return false;
  if (kind == Kind::Appended) return fix.empty();
  return !fix.empty() && fixAt + fix.size() <= kTrailerSize;
}

std::int64_t NoteRecord::halfWrittenSize() const {
  // For offset 4000, an append cut at the boundary ends at 4096, while a trailer in place keeps
  // its full length.
  return offset + static_cast<std::int64_t>(kind == Kind::Appended ? before : kTrailerSize);
}

}  // namespace velmora
