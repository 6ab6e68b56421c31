#pragma once

#include "CodePage.h"
#include "FileFacts.h"
#include "NamePattern.h"

#include <set>
#include <string>
#include <vector>

namespace velmora {

class OutputBuffer;
class Reporter;

// `rename`: names each file from its tag, in the same folder and with the same extension. It never
// replaces a file: a name that exists, or that two of the files would take, is refused for them.
// A dry run takes the same decisions, in the same order, over the names the renames before it
// would have freed and taken, and asks whether each folder could be written instead of renaming.
class RenameCommand {
public:
  // Tag text that is not UTF-8 is read in `codePage`.
  RenameCommand(Reporter& reporter, OutputBuffer& out, const NamePattern& pattern, CodePage codePage, bool dryRun)
      : m_reporter(reporter), m_out(out), m_pattern(pattern), m_codePage(codePage), m_dryRun(dryRun) {}

  void run(const std::vector<const char*>& paths);

private:
  struct Move {
    const char* from;
    std::string to;
  };

  bool plan(const char* path, std::string& target, std::string& problem) const;
  bool isRepeated(const char* path, std::vector<FileFacts>& seen);
  void refuseShared(std::vector<Move>& moves);
  void apply(const Move& move);
  bool foresee(const Move& move);
  bool takenByNow(const Move& move) const;
  void refuse(const Move& move, int error, const char* prefix);

  Reporter& m_reporter;
  OutputBuffer& m_out;
  const NamePattern& m_pattern;
  CodePage m_codePage;
  bool m_dryRun;
  // A dry run's renames so far: the names they would have freed and taken.
  std::set<std::string> m_freed, m_taken;
};

}  // namespace velmora
