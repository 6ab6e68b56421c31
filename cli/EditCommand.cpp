#include "EditCommand.h"

#include "ErrorText.h"
#include "FieldEdits.h"
#include "FileFacts.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "ShownName.h"
#include "TagLists.h"
#include "TagUpdate.h"
#include "TerminalText.h"

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

constexpr const char* kTooShort = "ends with the tag's magic but is shorter than a tag";

std::string failure(const char* what, int error) { return std::string(what) + ": " + errorText(error); }

TagUpdate::Times timesFor(bool keepTime) { return keepTime ? TagUpdate::Times::Keep : TagUpdate::Times::Change; }

std::string quotedValue(const char* value) { return '"' + TerminalText::safeValue(value) + '"'; }

std::string listed(int number, const char* name) { return name ? name : std::to_string(number); }

void describeText(std::string& change, const char* field, const char* before, const char* after) {
  if (std::strcmp(before, after) == 0) return;
  change += (change.empty() ? "" : ", ") + std::string(field) + " " + quotedValue(before) + " -> " + quotedValue(after);
}

void describeListed(std::string& change, const char* field, int before, int after, const char* (*name)(int)) {
  if (before == after) return;
  change += (change.empty() ? "" : ", ") + std::string(field) + " " + listed(before, name(before)) + " -> " +
            listed(after, name(after));
}

}  // namespace

void EditCommand::refuse(const char* path, const std::string& problem) {
  m_reporter.error(path, (problem + "; not changed").c_str());
}

// The open for writing is the check: a folder, a file we may not write or a missing one fails it
// with no status call of its own. Only then is the reason looked up, to put it in words.
bool EditCommand::checkOpened(const FilePlace& place, const TagReading& reading) {
  if (!reading.failedToOpen()) return true;
  FileFacts facts;
  const bool known = reading.error() == EACCES && facts.read(place.path);
  if (reading.error() == EISDIR || (known && facts.kind() == FileFacts::Kind::Folder))
    m_reporter.error(place.path, "is a folder; give the files themselves");
  else if (known && facts.isReadOnly())
    m_reporter.error(place.path, "File is read only");
  else if (isPathProblem(reading))
    m_reporter.error(place.path, readingProblem(reading).c_str());
  else
    refuse(place.path, readingProblem(reading));
  return false;
}

// A file whose tag cannot be read is never written: the fields not given would be lost.
bool EditCommand::checkReadable(const FilePlace& place, const TagUpdate& update) {
  const TagReading& reading = update.reading();
  if (!checkOpened(place, reading)) return false;
  if (reading.error() == EINVAL) {
    m_reporter.error(place.path, "not a regular file");
  } else if (reading.isKnown() && reading.tail().isWriteProtected()) {
    m_reporter.error(place.path, "File is read only");
  } else if (update.timesError()) {
    refuse(place.path, failure("its times cannot be kept", update.timesError()));
  } else if (!reading.isKnown()) {
    refuse(place.path, readingProblem(reading));
  } else if (reading.isTooShort()) {
    refuse(place.path, kTooShort);
  } else {
    return true;
  }
  return false;
}

void EditCommand::reportTimes(const char* path, const TagUpdate& update) {
  if (!update.timesKept())
    m_reporter.error(path, failure("tag written, but the modification time could not be kept", errno).c_str());
}

void EditCommand::printChange(const char* path, const std::string& change) {
  m_out.append(ShownName::of(path));
  m_out.append(": would ");
  m_out.append(change);
  m_out.append('\n');
}

std::string EditCommand::describeChange(const CMovieTag& before, const CMovieTag& after) {
  std::string change;
  describeText(change, "movie", before.GetMovie(), after.GetMovie());
  describeText(change, "author", before.GetAuthor(), after.GetAuthor());
  describeText(change, "year", before.GetYear(), after.GetYear());
  describeText(change, "comment", before.GetComment(), after.GetComment());
  describeListed(change, "genre", genreIndexOf(before.GetGenre()), genreIndexOf(after.GetGenre()), genreName);
  describeListed(change, "rating", before.GetRating(), after.GetRating(), ratingName);
  if (!before.HasTag()) return "add a tag" + (change.empty() ? "" : ": " + change);
  return "set " + change;
}

void EditCommand::setFields(const FilePlace& place, FieldEdits edits) {
  TagUpdate update(place, timesFor(m_options.keepTime && !m_options.dryRun));
  if (!checkReadable(place, update)) return;
  // As the editor loads it: fields not given keep their exact bytes.
  CMovieTag before, after;
  before.takeReading(update.reading());
  after.takeReading(update.reading());
  if (m_options.onlyChanges) edits.dropUnchanged(before);
  if (m_options.onlyChanges && edits.empty()) return;
  std::string problem;
  if (!edits.validate(problem)) return refuse(place.path, problem);
  edits.applyTo(after);
  // The same bytes over a tag are no change; a file without a tag still gets one.
  if (before.HasTag() && before.trailerBytes() == after.trailerBytes()) return;
  if (m_options.dryRun) return printChange(place.path, describeChange(before, after));
  if (update.write(after.trailerBytes()) != WriteResult::Done)
    return m_reporter.error(place.path, failure("cannot write the tag", errno).c_str());
  reportTimes(place.path, update);
}

void EditCommand::removeTag(const FilePlace& place) {
  TagUpdate update(place, timesFor(m_options.keepTime && !m_options.dryRun));
  if (!checkReadable(place, update)) return;
  if (m_options.dryRun) {
    if (update.reading().status() != TagReading::Status::Tagged)
      return m_reporter.note(place.path, "has no tag; left as it is");
    return printChange(place.path, "remove the tag");
  }
  switch (update.remove()) {
    case WriteResult::Done: return reportTimes(place.path, update);
    case WriteResult::NotTagged: return m_reporter.note(place.path, "has no tag; left as it is");
    case WriteResult::TooShort: return refuse(place.path, kTooShort);
    case WriteResult::Failed:
      return m_reporter.error(place.path, failure("cannot remove the tag", errno).c_str());
  }
}

}  // namespace velmora
