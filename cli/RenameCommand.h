#pragma once

#include "NamePattern.h"

#include <string>
#include <vector>

namespace velmora {

class OutputBuffer;
class Reporter;

// `rename`: names each file from its tag, in the same folder and with the same extension. It never
// replaces a file: a name that exists, or that two of the files would take, is refused for them.
class RenameCommand {
public:
  RenameCommand(Reporter& reporter, OutputBuffer& out, const NamePattern& pattern, bool dryRun)
      : m_reporter(reporter), m_out(out), m_pattern(pattern), m_dryRun(dryRun) {}

  void run(const std::vector<const char*>& paths);

private:
  struct Move {
    const char* from;
    std::string to;
  };

  bool plan(const char* path, std::string& target);
  void refuseShared(std::vector<Move>& moves);
  void apply(const Move& move);

  Reporter& m_reporter;
  OutputBuffer& m_out;
  const NamePattern& m_pattern;
  bool m_dryRun;
};

}  // namespace velmora
