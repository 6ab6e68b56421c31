#pragma once

#include "FieldWidths.h"
#include "TagFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// What a note on a file says: which file and which write it was made for, what a half-write of
// that write leaves, and the bytes that put the file back. Only what a page boundary can cut is
// ever described: an undo cuts the bytes appended past the old end, or puts back bytes within
// the trailer's own place.
struct NoteRecord {
  // Every page size is a multiple of this, so a write that crosses none of its boundaries crosses
  // none of the system's.
  static constexpr std::int64_t kPageSize = 4096;

  enum class Kind : char { Appended = 'A', InPlace = 'P' };

  std::int64_t offset = 0;  // where the trailer starts: the old end for an append
  Kind kind = Kind::Appended;
  std::size_t before = 0;   // the trailer's bytes before the page boundary
  std::uint64_t hash = 0;   // of what a half-write leaves from `offset` on
  TagFile::Identity file;
  // The file's change time once the note was first set: the write comes after it, soon.
  std::int64_t madeAt = 0;
  std::size_t fixAt = 0;  // where in the trailer the undo writes `fix` (in place only)
  std::string fix;

  // How many of a trailer's bytes at `offset` lie before the next page boundary: 128 or more when
  // it crosses none.
  static std::size_t bytesBeforeBoundary(std::int64_t offset);
  static std::uint64_t hashOf(const unsigned char* bytes, std::size_t size);

  std::string encode() const;
  // None when the bytes are no note of this kind at all.
  static std::optional<NoteRecord> decode(const std::string& note);
  // Whether the undo stays where a cut write can be: the boundary the write crossed, the bytes
  // appended past the old end or the trailer's own place, never more than one trailer's worth.
  bool staysInBounds() const;
  // The file's size that a half-write of this write leaves.
  std::int64_t halfWrittenSize() const;
  // How many bytes from `offset` the hash covers.
  std::size_t hashedBytes() const { return kind == Kind::Appended ? before : kTrailerSize; }
};

}  // namespace velmora
