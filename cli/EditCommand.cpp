#include "EditCommand.h"

#include "FieldEdits.h"
#include "FileFacts.h"
#include "MovieTag.h"
#include "Reporter.h"
#include "TagUpdate.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace velmora {

namespace {

constexpr const char* kTooShort = "ends with the tag's magic but is shorter than a tag";

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
std::string failure(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

}  // namespace

void EditCommand::refuse(const char* path, const char* problem) {
  m_reporter.error(path, (std::string(problem) + "; not changed").c_str());
}

bool EditCommand::checkWritable(const char* path) {
  FileFacts facts;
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

// A file whose tag cannot be read is never written: the fields not given would be lost.
bool EditCommand::checkReadable(const char* path, const TagUpdate& update) {
  const TagReading& reading = update.reading();
  if (update.timesError())
    refuse(path, failure("its times cannot be kept", update.timesError()).c_str());
  else if (reading.status() == TagReading::Status::Changed)
    refuse(path, "changed while being read");
  else if (!reading.isKnown())
    refuse(path, failure("cannot read the tag", reading.error()).c_str());
  else if (reading.isTooShort())
    refuse(path, kTooShort);
  else
    return true;
  return false;
}

void EditCommand::reportTimes(const char* path, const TagUpdate& update) {
  if (!update.timesKept())
    m_reporter.error(path, failure("tag written, but the modification time could not be kept").c_str());
}

void EditCommand::setFields(const char* path, const FieldEdits& edits) {
  if (!checkWritable(path)) return;
  TagUpdate update(path, m_keepTime ? TagUpdate::Times::Keep : TagUpdate::Times::Change);
  if (!checkReadable(path, update)) return;
  CMovieTag tag;
  tag.takeReading(update.reading());  // as the editor loads it: fields not given keep their exact bytes
  edits.applyTo(tag);
  if (update.write(tag.trailerBytes()) != WriteResult::Done)
    return m_reporter.error(path, failure("cannot write the tag").c_str());
  reportTimes(path, update);
}

void EditCommand::removeTag(const char* path) {
  if (!checkWritable(path)) return;
  TagUpdate update(path, m_keepTime ? TagUpdate::Times::Keep : TagUpdate::Times::Change);
  if (!checkReadable(path, update)) return;
  switch (update.remove()) {
    case WriteResult::Done: return reportTimes(path, update);
    case WriteResult::NotTagged: return m_reporter.note(path, "has no tag; left as it is");
    case WriteResult::TooShort: return refuse(path, kTooShort);
    case WriteResult::Failed: return m_reporter.error(path, failure("cannot remove the tag").c_str());
  }
}

}  // namespace velmora
