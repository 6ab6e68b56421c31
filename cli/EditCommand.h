#pragma once

#include "CodePage.h"
#include "FieldEdits.h"
#include "FileFacts.h"
#include "FilePlace.h"
#include "LockWait.h"
#include "OpenedFolder.h"
#include "NoteVerdict.h"
#include "SaveRefusal.h"

#include <chrono>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CMovieTag;

namespace velmora {

class OutputBuffer;
class Reporter;
class TagReading;
struct FileError;
struct WriteResult;

// `set`, `remove` and what `import` applies: each file is changed on its own through one locked
// read-modify-write, and any refusal is reported without stopping the others. A dry run takes the
// same decisions on a reading without a lock, asks whether the file could be written instead of
// opening it for writing, and remembers what it would have written, so a file met again is seen
// as the real run would see it; it prints each change and writes nothing.
class EditCommand {
public:
  struct Options {
    bool keepTime = false;
    bool dryRun = false;
    // Fields whose value a tagged file already holds are left out, so they keep their exact bytes
    // and a record that changes nothing writes nothing (import).
    bool onlyChanges = false;
    std::chrono::milliseconds lockWait = kDefaultLockWait;
    // What a field that is not UTF-8 reads as, for onlyChanges.
    CodePage codePage = CodePage::user();
    // Whether a file, or a folder of its path, may be a symbolic link (--follow).
    FilePlace::Links links = FilePlace::Links::Refuse;
    // A file with no tag and no movie's signature is written too.
    bool anyFile = false;
    // Each change is on the storage before it is reported done.
    bool sync = true;
  };

  EditCommand(Reporter& reporter, OutputBuffer& out, Options options)
      : m_reporter(reporter), m_out(out), m_options(options), m_folder(options.links) {}

  // Each file by its name in its folder, the folder opened once for the files of it given in a row.
  void setFields(const char* path, FieldEdits edits);
  void removeTag(const char* path);
  void refuse(const char* path, const std::string& problem);

private:
  struct Change;
  enum class [[nodiscard]] Decision { Refused, NoChange, Change };

  LockWait lockWait(const char* path);
  std::optional<FilePlace> placeOf(const char* path);

  bool checkSavable(const char* path, SaveRefusal refusal);
  bool checkReadable(const FilePlace& place, const TagReading& reading, const FileError& timesError);
  bool checkNote(const char* path, NoteVerdict note, const FileError& repairError);
  bool checkMovie(const char* path, const TagReading& reading);
  bool checkOpened(const FilePlace& place, const TagReading& reading);
  static std::string openProblem(const FilePlace& place, const TagReading& reading, bool& notChanged);
  bool checkWritable(const FilePlace& place, const std::optional<FileFacts>& facts);
  Decision decide(const char* path, const TagReading& reading, FieldEdits& edits, Change& change);
  static std::optional<FileFacts> factsOf(const FilePlace& place);
  static std::string plannedKey(const FilePlace& place, const std::optional<FileFacts>& facts);
  bool replayPlanned(const std::string& key, CMovieTag& tag) const;
  void planSet(const FilePlace& place, FieldEdits edits);
  void planRemove(const FilePlace& place);
  void reportWrite(const char* path, const WriteResult& result, const char* what);
  void reportFailure(const char* path, const WriteResult& result, const char* what);
  void printChange(const char* path, const std::string& change);
  void printDryRun(const char* path, const std::string& change, const FieldEdits& edits);
  std::string describeChange(const Change& change) const;

  Reporter& m_reporter;
  OutputBuffer& m_out;
  Options m_options;
  OpenedFolder m_folder;
  // A dry run's changes so far, by file: the checked values each would have had, and those whose
  // tag would be gone.
  std::map<std::string, std::vector<FieldEdits::Checked>> m_plannedEdits;
  std::set<std::string> m_plannedRemovals;
};

}  // namespace velmora
