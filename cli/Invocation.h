#pragma once

#include "CodePage.h"
#include "Command.h"
#include "FieldEdits.h"
#include "FieldValues.h"
#include "LockWait.h"
#include "TagPrinter.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A command line, parsed: the command, its options and its operands.
struct Invocation {
  Command command = Command::Help;
  Command helpFor = Command::Help;  // with Help: the command asked about, Help for all
  TagPrinter::Format output = TagPrinter::Format::Text;
  FieldValues values;  // with Values: the keys show -f prints
  unsigned jobs = 0;  // 0: chosen by the run's length
  bool keepTime = false;
  bool dryRun = false;
  bool followLinks = false;  // writers: through symbolic links too
  bool anyFile = false;  // writers: files that do not look like movies too; show: lists them in walks
  bool noSync = false;   // writers: report a change done before it is on the storage
  bool quiet = false;  // writers: errors only
  std::chrono::milliseconds lockWait = kDefaultLockWait;  // for writers
  std::optional<std::string> fromName;  // set's name pattern
  std::optional<CodePage> codePage;  // of text that is not UTF-8; the user's locale's when not given
  FieldEdits edits;
  // Files and folders; for import the one file of records, for rename the pattern first.
  std::vector<const char*> paths;
  // --files0-from: the list whose names stand for the files (for import: the files of records).
  std::optional<std::string> filesFrom;
};

}  // namespace velmora
