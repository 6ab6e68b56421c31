#pragma once

#include "TrailerCodec.h"
#include "WriteResult.h"

#include <cstdint>

namespace velmora {

class TagFile;
class TrailerTail;

// Changes the trailer of a file open for writing, from what `tail` read of it, and nothing else:
// a file whose size changed since that read is left alone, and an append goes to the file's true
// end, so bytes another program appends are never overwritten. Each change either completes or
// leaves the file as it was. With `flush` a change is only Done once it is on the storage.
class TrailerWriter {
public:
  TrailerWriter(TagFile& file, const TrailerTail& tail, bool flush) : m_file(file), m_tail(tail), m_flush(flush) {}

  // Overwrites the trailer in place when the tail ends with the magic, else appends one.
  WriteResult write(const TrailerBytes& trailer);
  // Drops the trailer, so the file shrinks by exactly its size.
  WriteResult remove();

  // Closes the file after a change; a failed close may mean the change never reached the file,
  // so what the tail saw is put back, under the same lock.
  WriteResult closeOrUndo();
  // Whether any byte or the size of the file was changed, even if put back since.
  bool wroteAnything() const { return m_wrote; }

private:
  bool sizeChanged(WriteResult& result) const;
  WriteResult place(const TrailerBytes& trailer);
  WriteResult flushedOrUndone();
  FileError undo(const TagFile& file, std::size_t written) const;

  TagFile& m_file;
  const TrailerTail& m_tail;
  bool m_flush;
  bool m_wrote = false;
  std::int64_t m_at = 0;  // where the trailer starts
};

}  // namespace velmora
