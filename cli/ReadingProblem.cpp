#include "ReadingProblem.h"

#include "TagReading.h"

#include <cerrno>
#include <cstring>

namespace velmora {

bool isPathProblem(const TagReading& reading) {
  const int error = reading.error();
  return reading.failedToOpen() && (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP);
}

std::string readingProblem(const TagReading& reading) {
  if (reading.status() == TagReading::Status::Changed) return "changed while being read";
  if (reading.status() == TagReading::Status::Locked) return "locked by another program";
  if (isPathProblem(reading)) return std::strerror(reading.error());
  if (reading.error() == EINVAL) return "not a regular file";
  return std::string("cannot read the tag: ") + std::strerror(reading.error());
}

}  // namespace velmora
