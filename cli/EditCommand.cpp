#include "EditCommand.h"

#include "ErrorText.h"
#include "FieldEdits.h"
#include "FileFacts.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "SaveRefusal.h"
#include "ShownName.h"
#include "TagField.h"
#include "TagUpdate.h"
#include "TerminalText.h"

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

constexpr const char* kNoTag = "has no tag; left as it is";
constexpr const char* kIsAFolder = "is a folder; give the files themselves";

bool isWriteProblem(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; }

std::string failure(const char* what, int error) { return std::string(what) + ": " + errorText(error); }

TagUpdate::Times timesFor(bool keepTime) { return keepTime ? TagUpdate::Times::Keep : TagUpdate::Times::Change; }
TagUpdate::Sync syncFor(bool sync) { return sync ? TagUpdate::Sync::Flush : TagUpdate::Sync::Skip; }
TagReading::Sniff sniffFor(bool anyFile) { return anyFile ? TagReading::Sniff::No : TagReading::Sniff::Untagged; }

// Read in the code page show reads it in.
std::string quotedValue(const char* value, const CodePage& codePage) {
  return '"' + TerminalText::safeValue(codePage.narrowToUtf8(value)) + '"';
}

// A genre field that is not three digits by its bytes, as show prints it.
std::string listed(const TagField& field, const CMovieTag& tag, const CodePage& codePage) {
  if (!field.holdsDigits(tag)) return quotedValue((tag.*field.text)(), codePage);
  const int number = field.listNumber(tag);
  return field.nameOf(number) ? field.nameOf(number) : std::to_string(number);
}

// "movie \"A\" -> \"B\"" for a text, "genre Drama -> Comedy" for a listed field; nothing when equal.
std::string describeField(const TagField& field, const CMovieTag& before, const CMovieTag& after,
                          const CodePage& codePage) {
  if (!field.isListed()) {
    const char *was = (before.*field.text)(), *now = (after.*field.text)();
    if (std::strcmp(was, now) == 0) return "";
    return std::string(field.name) + " " + quotedValue(was, codePage) + " -> " + quotedValue(now, codePage);
  }
  const std::string was = listed(field, before, codePage), now = listed(field, after, codePage);
  if (was == now) return "";
  return std::string(field.name) + " " + was + " -> " + now;
}

}  // namespace

// The tag before and after a change, and whether the file holds one at this point of the run.
struct EditCommand::Change {
  std::string plannedKey;  // where a dry run keeps what it would have written to the file
  CMovieTag before;
  CMovieTag after;
  FieldEdits::Checked values;  // what went from the edits onto `after`
  bool tagged = false;
};

void EditCommand::refuse(const char* path, const std::string& problem) {
  m_reporter.error(path, (problem + "; not changed").c_str());
}

// What a failed open comes to, in words; `notChanged` when the words should say the file was left.
std::string EditCommand::openProblem(const FilePlace& place, const TagReading& reading, bool& notChanged) {
  FileFacts facts;
  const bool known = reading.error() == EACCES && facts.read(place);
  notChanged = false;
  if (reading.error() == EISDIR || (known && facts.kind() == FileFacts::Kind::Folder)) return kIsAFolder;
  if (isPathProblem(reading)) return readingProblem(reading);
  notChanged = true;
  // The tag could be read: it is the writing that is refused.
  if (isWriteProblem(reading.error())) return errorText(reading.error());
  return readingProblem(reading);
}

// The open for writing is the check: a folder, a file we may not write or a missing one fails it
// with no status call of its own. Only then is the reason looked up, to put it in words.
bool EditCommand::checkOpened(const FilePlace& place, const TagReading& reading) {
  if (!reading.failedToOpen()) return true;
  if (isRefusedLink(place.links, reading.error())) {
    m_reporter.error(place.path, kRefusedLink);
    return false;
  }
  bool notChanged = false;
  const std::string problem = openProblem(place, reading, notChanged);
  if (notChanged)
    refuse(place.path, problem);
  else
    m_reporter.error(place.path, problem.c_str());
  return false;
}

// The tag core decides whether a file may be saved; a read-only one is refused before anything
// else is said of it, a killed writer's note included, since nothing is done to it.
bool EditCommand::checkSavable(const char* path, SaveRefusal refusal) {
  if (refusal != SaveRefusal::ReadOnly) return true;
  m_reporter.error(path, kReadOnlyMessage);
  return false;
}

// A file whose tag cannot be read is never written: the fields not given would be lost.
bool EditCommand::checkReadable(const FilePlace& place, const TagReading& reading, const FileError& timesError) {
  if (!checkOpened(place, reading)) return false;
  if (reading.found() == FileError::Found::Folder) {
    m_reporter.error(place.path, kIsAFolder);  // a dry run's open for reading gets this far
  } else if (reading.saveRefusal() == SaveRefusal::NotRegular) {
    m_reporter.error(place.path, "not a regular file");
  } else if (timesError) {
    refuse(place.path, failure("its times cannot be kept", timesError.code));
  } else if (!reading.isKnown()) {
    refuse(place.path, readingProblem(reading));
  } else if (reading.isTooShort()) {
    refuse(place.path, kTooShortForATag);
  } else {
    return true;
  }
  return false;
}

// A killed writer's note is put to use or dropped before anything else, and said so; a dry run
// says what the real run will do with it.
bool EditCommand::checkNote(const char* path, NoteVerdict note, const FileError& repairError) {
  const std::string would = m_options.dryRun ? "would " : "";
  switch (note) {
    case NoteVerdict::None: return true;
    case NoteVerdict::Refused: m_reporter.error(path, kNoteRefused); return false;
    case NoteVerdict::Matches:
      if (repairError) break;
      m_reporter.note(path, (would + "put back a tag a killed writer left half-written, as its note says").c_str());
      return true;
    case NoteVerdict::Stale:
      if (repairError) break;
      m_reporter.note(path, (would + "drop a stale note of a half-written tag (made for another file, or the file "
                                     "changed since)").c_str());
      return true;
  }
  const char* what = note == NoteVerdict::Matches ? "cannot undo a half-written tag" : "cannot drop a stale note";
  refuse(path, failure(what, repairError.code));
  return false;
}

// Only a file that looks like a movie, or carries a tag already, is given one unless asked.
bool EditCommand::checkMovie(const char* path, const TagReading& reading) {
  if (m_options.anyFile || reading.looksLikeMovie()) return true;
  m_reporter.error(path, kNotAMovie);
  return false;
}

// A dry run asks what the real run's open for writing and its times would meet; `facts` are the
// file's, read once for the whole plan (none: it was just read, and the real run will say what went).
bool EditCommand::checkWritable(const FilePlace& place, const std::optional<FileFacts>& facts) {
  if (!facts) return true;
  bool notChanged = false;
  std::string problem;
  if (facts->writeError())
    problem = openProblem(place, TagReading::cannotOpen({FileError::Operation::Open, facts->writeError()}), notChanged);
  else if (m_options.keepTime && facts->timesError())
    problem = failure("its times cannot be kept", facts->timesError());
  if (problem.empty()) return true;
  m_reporter.error(place.path, ("would fail: " + problem).c_str());
  return false;
}

LockWait EditCommand::lockWait(const char* path) {
  return {m_options.lockWait,
          [this, path] { m_reporter.noteNow(path, "waiting for the lock another program holds on it"); }};
}

void EditCommand::reportWrite(const char* path, const WriteResult& result, const char* what) {
  using Kind = WriteResult::Kind;
  switch (result.kind) {
    case Kind::Done: break;
    case Kind::NotTagged: return m_reporter.note(path, kNoTag);
    case Kind::TooShort: return refuse(path, kTooShortForATag);
    case Kind::Changed: return refuse(path, "changed while being tagged");
    case Kind::Locked: return refuse(path, "locked by another program");
    case Kind::ReadOnly: return m_reporter.error(path, kReadOnlyMessage);
    case Kind::NotRegular: return m_reporter.error(path, "not a regular file");
    case Kind::NoteRefused: return m_reporter.error(path, kNoteRefused);
    case Kind::Failed: return reportFailure(path, result, what);
  }
  if (result.noteLeft)
    m_reporter.note(path, failure("tag written, but its note could not be removed (the next writer drops it)",
                                  result.noteLeft.code).c_str());
  if (result.timesNotKept)
    m_reporter.error(path,
                     failure("tag written, but the modification time could not be kept", result.timesNotKept.code).c_str());
}

void EditCommand::reportFailure(const char* path, const WriteResult& result, const char* what) {
  std::string problem = failure(what, result.error.code);
  if (result.notPutBack)
    problem += "; and it could not be put back as it was (" + errorText(result.notPutBack.code) + ")";
  m_reporter.error(path, problem.c_str());
}

void EditCommand::printChange(const char* path, const std::string& change) {
  m_out.append(ShownName::of(path));
  m_out.append(": would ");
  m_out.append(change);
  m_out.append('\n');
}

// A dry run names the fields a pattern found empty, which the real run leaves as they are.
void EditCommand::printDryRun(const char* path, const std::string& change, const FieldEdits& edits) {
  const std::string kept = edits.leftAsIs();
  if (kept.empty() && change.empty()) return;
  if (kept.empty()) return printChange(path, change);
  printChange(path, (change.empty() ? "change nothing" : change) + "; left alone: " + kept + " (empty in the name)");
}

std::string EditCommand::describeChange(const Change& change) const {
  std::string text;
  for (const TagField& field : kTagFields) {
    const std::string described = describeField(field, change.before, change.after, m_options.codePage);
    if (!described.empty()) text += (text.empty() ? "" : ", ") + described;
  }
  if (!change.tagged) return "add a tag" + (text.empty() ? "" : ": " + text);
  return "set " + text;
}

// The same file under two names ("a.avi ./a.avi") is one file to a dry run, as to the real one.
std::string EditCommand::plannedKey(const FilePlace& place, const std::optional<FileFacts>& facts) {
  if (!facts || facts->node() == 0) return place.path;
  // A NUL first: no path can be mistaken for it.
  return std::string(1, '\0') + std::to_string(facts->volume()) + ":" + std::to_string(facts->node());
}

std::optional<FileFacts> EditCommand::factsOf(const FilePlace& place) {
  FileFacts facts;
  if (!facts.read(place)) return std::nullopt;
  return facts;
}

// What a dry run would have written to the file so far, over the fields read; true when anything was.
bool EditCommand::replayPlanned(const std::string& key, CMovieTag& tag) const {
  const auto planned = m_plannedEdits.find(key);
  if (planned == m_plannedEdits.end()) return false;
  for (const FieldEdits::Checked& values : planned->second) values.applyTo(tag);
  return true;
}

// The one decision of both runs: a refusal (reported), nothing to write, or a change.
EditCommand::Decision EditCommand::decide(const char* path, const TagReading& reading, FieldEdits& edits,
                                          Change& change) {
  // As the editor loads it: fields not given keep their exact bytes.
  change.before.takeReading(reading);
  change.after.takeReading(reading);
  change.tagged = replayPlanned(change.plannedKey, change.before) || change.before.HasTag();
  replayPlanned(change.plannedKey, change.after);
  // A file without a tag holds no value yet: every field a record names is added.
  if (m_options.onlyChanges && change.tagged) edits.dropUnchanged(change.before, m_options.codePage);
  if (m_options.onlyChanges && edits.empty()) return Decision::NoChange;
  Expected<FieldEdits::Checked> values = edits.validate();
  if (!values) {
    refuse(path, values.error());
    return Decision::Refused;
  }
  if (!change.tagged) change.after.SetGenre(kNewTagGenre);
  values->applyTo(change.after);
  change.values = std::move(*values);
  // The same bytes over a tag are no change; a file without a tag still gets one.
  const bool same = change.tagged && change.before.trailerBytes() == change.after.trailerBytes();
  return same ? Decision::NoChange : Decision::Change;
}

// A folder of the path that cannot be opened is the file's failure to open, in the same words.
std::optional<FilePlace> EditCommand::placeOf(const char* path) {
  if (const int error = m_folder.hold(path)) {
    checkOpened(FilePlace(path, m_options.links), TagReading::cannotOpen({FileError::Operation::Open, error}));
    return std::nullopt;
  }
  return m_folder.place(path);
}

void EditCommand::setFields(const char* path, FieldEdits edits) {
  const std::optional<FilePlace> opened = placeOf(path);
  if (!opened) return;
  const FilePlace& place = *opened;
  if (m_options.dryRun) return planSet(place, std::move(edits));
  TagUpdate update(place, timesFor(m_options.keepTime), lockWait(place.path), syncFor(m_options.sync),
                   sniffFor(m_options.anyFile));
  Change change;
  if (!checkSavable(place.path, update.refusal()) || !checkNote(place.path, update.note(), update.repairError()) ||
      !checkReadable(place, update.reading(), update.timesError()) ||
      decide(place.path, update.reading(), edits, change) != Decision::Change || !checkMovie(place.path, update.reading()))
    return;
  reportWrite(place.path, update.write(change.after.trailerBytes()), "cannot write the tag");
}

void EditCommand::planSet(const FilePlace& place, FieldEdits edits) {
  const TagReading reading = TagReading::ofPath(place, sniffFor(m_options.anyFile));
  Change change;
  const std::optional<FileFacts> facts = factsOf(place);
  change.plannedKey = plannedKey(place, facts);
  if (!checkSavable(place.path, reading.saveRefusal()) || !checkNote(place.path, reading.note(), {}) ||
      !checkReadable(place, reading, {}))
    return;
  const Decision decision = decide(place.path, reading, edits, change);
  if (decision == Decision::Refused ||
      (decision == Decision::Change && (!checkMovie(place.path, reading) || !checkWritable(place, facts))))
    return;
  printDryRun(place.path, decision == Decision::Change ? describeChange(change) : "", edits);
  if (decision == Decision::Change) m_plannedEdits[change.plannedKey].push_back(std::move(change.values));
}

void EditCommand::removeTag(const char* path) {
  const std::optional<FilePlace> opened = placeOf(path);
  if (!opened) return;
  const FilePlace& place = *opened;
  if (m_options.dryRun) return planRemove(place);
  TagUpdate update(place, timesFor(m_options.keepTime), lockWait(place.path), syncFor(m_options.sync));
  if (!checkSavable(place.path, update.refusal()) || !checkNote(place.path, update.note(), update.repairError()) ||
      !checkReadable(place, update.reading(), update.timesError()))
    return;
  reportWrite(place.path, update.remove(), "cannot remove the tag");
}

void EditCommand::planRemove(const FilePlace& place) {
  const TagReading reading = TagReading::ofPath(place);
  if (!checkSavable(place.path, reading.saveRefusal()) || !checkNote(place.path, reading.note(), {}) ||
      !checkReadable(place, reading, {}))
    return;
  const std::optional<FileFacts> facts = factsOf(place);
  const std::string key = plannedKey(place, facts);
  if (reading.status() != TagReading::Status::Tagged || m_plannedRemovals.contains(key))
    return m_reporter.note(place.path, kNoTag);
  if (!checkWritable(place, facts)) return;
  m_plannedRemovals.insert(key);
  printChange(place.path, "remove the tag");
}

}  // namespace velmora
