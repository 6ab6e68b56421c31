#include "TrailerWriter.h"

#include "TagFile.h"
#include "TrailerTail.h"

#include <cerrno>
#include <cstdint>

namespace velmora {

namespace {

// Undoing a failed change must not hide the error that caused it.
template <typename Action>
void keepingErrno(Action action) {
  const int error = errno;
  action();
  errno = error;
}

std::int64_t trailerOffset(const TrailerTail& tail) {
  return tail.hasMagic() ? tail.fileSize() - static_cast<std::int64_t>(kTrailerSize) : tail.fileSize();
}

}  // namespace

TrailerWriter::Result TrailerWriter::write(TagFile& file, const TrailerTail& tail, const TrailerBytes& trailer) {
  if (tail.hasMagic() && !tail.isComplete()) {
    errno = EINVAL;  // the old trailer would start before the file
    return Result::TooShort;
  }
  return writeOpen(file, tail, trailer);
}

TrailerWriter::Result TrailerWriter::writeOpen(TagFile& file, const TrailerTail& tail, const TrailerBytes& trailer) {
  const std::size_t written = file.writeAt(trailerOffset(tail), trailer.data(), trailer.size());
  if (written == trailer.size()) return Result::Done;
  keepingErrno([&] { undoWrite(file, tail, written); });
  return Result::Failed;
}

void TrailerWriter::undoWrite(TagFile& file, const TrailerTail& tail, std::size_t written) {
  if (written == 0) return;
  if (tail.hasMagic())
    file.writeAt(trailerOffset(tail), tail.trailer().data(), written);  // only what we overwrote
  else
    file.truncate(tail.fileSize());
}

TrailerWriter::Result TrailerWriter::closeOrUndo(TagFile& file, const FilePlace& place, const TrailerTail& tail) {
  if (file.close()) return Result::Done;
  // After a remove, the same rewrite puts the dropped trailer back at the end it was cut from.
  keepingErrno([&] {
    TagFile again;
    if (again.open(place, TagFile::Access::ReadWrite)) undoWrite(again, tail, kTrailerSize);
  });
  return Result::Failed;
}

TrailerWriter::Result TrailerWriter::remove(TagFile& file, const TrailerTail& tail) {
  if (!tail.hasMagic()) return Result::NotTagged;
  if (!tail.isComplete()) {
    errno = EINVAL;
    return Result::TooShort;
  }
  return file.truncate(tail.fileSize() - static_cast<std::int64_t>(kTrailerSize)) ? Result::Done : Result::Failed;
}

}  // namespace velmora
