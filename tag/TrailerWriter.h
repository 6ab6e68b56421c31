#pragma once

#include "TrailerCodec.h"

namespace velmora {

class TagFile;
class TrailerTail;

// Changes a file's trailer and nothing else. Each operation either completes or leaves the
// file as it was; on failure errno says why.
class TrailerWriter {
public:
  enum class Result { Done, NotTagged, TooShort, Failed };

  // Overwrites the trailer in place when the file ends with the magic now, else appends one.
  // TooShort: the file ends with the magic but is shorter than a trailer.
  static Result write(const char* path, const TrailerBytes& trailer);

  // Drops the trailer, so the file shrinks by exactly its size.
  static Result remove(const char* path);

private:
  static Result writeOpen(TagFile& file, const TrailerTail& tail, const TrailerBytes& trailer);
  static void undoWrite(TagFile& file, const TrailerTail& tail, std::size_t written);
  static Result closeOrUndo(TagFile& file, const char* path, const TrailerTail& tail);
};

}  // namespace velmora
