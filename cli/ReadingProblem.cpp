#include "ReadingProblem.h"

#include "ErrorText.h"
#include "TagReading.h"

#include <cerrno>

namespace velmora {

bool isPathProblem(const TagReading& reading) {
  const int error = reading.error();
  return reading.failedToOpen() && (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP);
}

bool isRefusedLink(FilePlace::Links links, int openError) {
  return links == FilePlace::Links::Refuse && openError == ELOOP;
}

std::string readingProblem(const TagReading& reading) {
  if (reading.status() == TagReading::Status::Changed) return "changed while being read";
  if (reading.status() == TagReading::Status::Locked) return "locked by another program";
  if (isPathProblem(reading)) return errorText(reading.error());
  if (reading.error() == EINVAL) return "not a regular file";
  return std::string("cannot read the tag: ") + errorText(reading.error());
}

}  // namespace velmora
