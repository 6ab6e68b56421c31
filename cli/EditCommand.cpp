#include "EditCommand.h"

#include "FieldEdits.h"
#include "FileFacts.h"
#include "MovieTag.h"
#include "Reporter.h"
#include "TrailerLayout.h"
#include "TrailerWriter.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace velmora {

namespace {

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

void EditCommand::refuse(const char* path, const char* problem) {
  m_reporter.error(path, (std::string(problem) + "; not changed").c_str());
}

bool EditCommand::checkWritable(const char* path, FileFacts& facts) {
  const char* problem = nullptr;
  if (!facts.read(path))
    problem = std::strerror(errno);
  else if (facts.kind() == FileFacts::Kind::Folder)
    problem = "is a folder; give the files themselves";
  else if (facts.kind() != FileFacts::Kind::Regular)
    problem = "not a regular file";
  else if (facts.isReadOnly())
    problem = "File is read only";
  if (problem) m_reporter.error(path, problem);
  return !problem;
}

void EditCommand::keepTime(const char* path, const FileFacts& facts) {
  if (m_keepTime && !facts.restoreTimes(path))
    m_reporter.error(path, failure("tag written, but the modification time could not be kept").c_str());
}

void EditCommand::setFields(const char* path, const FieldEdits& edits) {
  FileFacts facts;
  if (!checkWritable(path, facts)) return;
  CMovieTag tag;
  tag.Load(path);  // as the editor does: fields not given keep their exact bytes
  if (tag.HasTag() && facts.size() < static_cast<std::int64_t>(kTrailerSize))
    return refuse(path, "ends with the tag's magic but is shorter than a tag");
  edits.applyTo(tag);
  if (!tag.Save(nullptr)) return m_reporter.error(path, failure("cannot write the tag").c_str());
  keepTime(path, facts);
}

void EditCommand::removeTag(const char* path) {
  FileFacts facts;
  if (!checkWritable(path, facts)) return;
  switch (TrailerWriter::remove(path)) {
    case TrailerWriter::Result::Done: return keepTime(path, facts);
    case TrailerWriter::Result::NotTagged: return m_reporter.note(path, "has no tag; left as it is");
    case TrailerWriter::Result::TooShort: return refuse(path, "ends with the tag's magic but is shorter than a tag");
    case TrailerWriter::Result::Failed: return m_reporter.error(path, failure("cannot remove the tag").c_str());
  }
}

}  // namespace velmora
