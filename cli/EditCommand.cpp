#include "EditCommand.h"

#include "FieldEdits.h"
#include "MovieTag.h"
#include "Reporter.h"
#include "TrailerLayout.h"
#include "TrailerWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace velmora {

namespace {

// No write bit for anyone counts as read only even where the process could write anyway
// (as root), the way the editor's read-only check sees it.
bool isReadOnly(const char* path, const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path, W_OK) != 0;
}

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

void EditCommand::refuse(const char* path, const char* problem) {
  m_reporter.error(path, (std::string(problem) + "; not changed").c_str());
}

bool EditCommand::checkWritable(const char* path, struct stat& status) {
  const char* problem = nullptr;
  if (::stat(path, &status) != 0)
    problem = std::strerror(errno);
  else if (S_ISDIR(status.st_mode))
    problem = "is a folder; give the files themselves";
  else if (!S_ISREG(status.st_mode))
    problem = "not a regular file";
  else if (isReadOnly(path, status))
    problem = "File is read only";
  if (problem) m_reporter.error(path, problem);
  return !problem;
}

void EditCommand::keepTime(const char* path, const struct stat& status) {
  if (!m_keepTime) return;
  const timespec times[2] = {status.st_atim, status.st_mtim};
  if (::utimensat(AT_FDCWD, path, times, 0) != 0)
    m_reporter.error(path, failure("tag written, but the modification time could not be kept").c_str());
}

void EditCommand::setFields(const char* path, const FieldEdits& edits) {
  struct stat status;
  if (!checkWritable(path, status)) return;
  CMovieTag tag;
  tag.Load(path);  // as the editor does: fields not given keep their exact bytes
  if (tag.HasTag() && status.st_size < static_cast<off_t>(kTrailerSize))
    return refuse(path, "ends with the tag's magic but is shorter than a tag");
  edits.applyTo(tag);
  if (!tag.Save(nullptr)) return m_reporter.error(path, failure("cannot write the tag").c_str());
  keepTime(path, status);
}

void EditCommand::removeTag(const char* path) {
  struct stat status;
  if (!checkWritable(path, status)) return;
  switch (TrailerWriter::remove(path)) {
    case TrailerWriter::Result::Done: return keepTime(path, status);
    case TrailerWriter::Result::NotTagged: return m_reporter.note(path, "has no tag; left as it is");
    case TrailerWriter::Result::TooShort: return refuse(path, "ends with the tag's magic but is shorter than a tag");
    case TrailerWriter::Result::Failed: return m_reporter.error(path, failure("cannot remove the tag").c_str());
  }
}

}  // namespace velmora
