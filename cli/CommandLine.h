#pragma once

#include "CodePage.h"
#include "FieldEdits.h"
#include "LockWait.h"
#include "TagPrinter.h"

#include <chrono>

#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class Command { Help, Version, Show, Set, Remove, Import, Rename, Genres, Ratings };

struct Invocation {
  Command command = Command::Help;
  Command helpFor = Command::Help;  // with Help: the command asked about, Help for all
  TagPrinter::Format output = TagPrinter::Format::Text;
  unsigned jobs = 0;  // 0: chosen by the run's length
  bool keepTime = false;
  bool dryRun = false;
  std::chrono::milliseconds lockWait = kDefaultLockWait;  // for writers
  std::optional<std::string> fromName;  // set's name pattern
  std::optional<CodePage> codePage;  // of text that is not UTF-8; the user's locale's when not given
  FieldEdits edits;
  // Files and folders; for import the one file of records, for rename the pattern first.
  std::vector<const char*> paths;
};

// Turns the arguments into an Invocation; a usage error comes back as a message. Long options
// take "--name value" and "--name=value", short ones "-m value" and "-mvalue" and come in
// clusters ("-nk"); "--" ends the options.
class CommandLine {
public:
  static bool parse(int argc, char** argv, Invocation& invocation, std::string& error);

private:
  static bool parseCommand(const char* name, Invocation& invocation, std::string& error);
  static bool parseLong(const std::string& arg, char**& next, char** end, Invocation& invocation,
                        std::string& error);
  static bool parseShort(const std::string& arg, char**& next, char** end, Invocation& invocation,
                         std::string& error);
  static bool checkOperands(const Invocation& invocation, std::string& error);
  static bool checkValues(const Invocation& invocation, std::string& error);
};

}  // namespace velmora
