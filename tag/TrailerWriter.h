#pragma once

#include "FilePlace.h"
#include "TrailerCodec.h"
#include "WriteResult.h"

namespace velmora {

class TagFile;
class TrailerTail;

// Changes the trailer of a file open for writing, from what `tail` read of it, and nothing else.
// Each operation either completes or leaves the file as it was; on failure errno says why.
class TrailerWriter {
public:
  using Result = WriteResult;

  // Overwrites the trailer in place when the tail ends with the magic, else appends one.
  // TooShort: the file ends with the magic but is shorter than a trailer.
  static Result write(TagFile& file, const TrailerTail& tail, const TrailerBytes& trailer);

  // Drops the trailer, so the file shrinks by exactly its size.
  static Result remove(TagFile& file, const TrailerTail& tail);

  // Closes the file after a change; a failed close may mean the change never reached the file,
  // so what `tail` saw is put back through `place`.
  static Result closeOrUndo(TagFile& file, const FilePlace& place, const TrailerTail& tail);

private:
  static Result writeOpen(TagFile& file, const TrailerTail& tail, const TrailerBytes& trailer);
  static void undoWrite(TagFile& file, const TrailerTail& tail, std::size_t written);
};

}  // namespace velmora
