#pragma once

#include "FilePlace.h"
#include "LockWait.h"

#include <chrono>

#include <string>

class CMovieTag;

namespace velmora {

class FieldEdits;
class OutputBuffer;
class Reporter;
class TagReading;
class TagUpdate;
struct WriteOutcome;

// `set`, `remove` and what `import` applies: each file is changed on its own through one locked
// read-modify-write, and any refusal is reported without stopping the others. A dry run reads and
// checks each file the same way, prints what would change and writes nothing.
class EditCommand {
public:
  struct Options {
    bool keepTime = false;
    bool dryRun = false;
    // Fields whose value the file already holds are left out, so they keep their exact bytes and
    // a record that changes nothing writes nothing (import).
    bool onlyChanges = false;
    std::chrono::milliseconds lockWait = kDefaultLockWait;
  };

  EditCommand(Reporter& reporter, OutputBuffer& out, Options options)
      : m_reporter(reporter), m_out(out), m_options(options) {}

  void setFields(const FilePlace& place, FieldEdits edits);
  void removeTag(const FilePlace& place);
  void refuse(const char* path, const std::string& problem);

private:
  LockWait lockWait(const char* path);
  bool checkReadable(const FilePlace& place, const TagUpdate& update);
  bool checkOpened(const FilePlace& place, const TagReading& reading);
  void reportWrite(const char* path, const TagUpdate& update, WriteOutcome outcome, const char* what);
  void printChange(const char* path, const std::string& change);
  void printDryRun(const char* path, const std::string& change, const FieldEdits& edits);
  static std::string describeChange(const CMovieTag& before, const CMovieTag& after);

  Reporter& m_reporter;
  OutputBuffer& m_out;
  Options m_options;
};

}  // namespace velmora
