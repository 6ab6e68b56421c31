/*
 * Turns a failed reading into words for the user; the tests run from the reading's status over
 * path errors to the kind of thing found, and the first that fits decides.
 */
#include "ReadingProblem.h"

#include "ErrorText.h"
#include "TagReading.h"

#include <cerrno>

namespace velmora {

bool isPathProblem(const TagReading& reading) {
  const int error = reading.error();
  // ELOOP counts here even when links are refused, so planFile() asks isRefusedLink() first to
  // report the link instead. The same codes from a step after the open are no path problem.
  return reading.failedToOpen() && (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP);
}

bool isRefusedLink(FilePlace::Links links, int openError) {
  return links == FilePlace::Links::Refuse && openError == ELOOP;
}

std::string readingProblem(const TagReading& reading) {
  if (reading.status() == TagReading::Status::Changed) return "changed while being read";
  if (reading.status() == TagReading::Status::Locked) return "locked by another program";
  if (isPathProblem(reading)) return errorText(reading.error());
  if (reading.found() == FileError::Found::OtherKind) return "not a regular file";
  // A folder in the system's own words, as the call that found it would have put it.
  const int error = reading.found() == FileError::Found::Folder ? EISDIR : reading.error();
  return std::string("cannot read the tag: ") + errorText(error);
}

}  // namespace velmora
