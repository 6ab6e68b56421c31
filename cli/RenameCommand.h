#pragma once

#include "FileFacts.h"
#include "NamePattern.h"

#include <cstdint>
#include <set>
#include <unordered_set>
#include <utility>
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
  RenameCommand(Reporter& reporter, OutputBuffer& out, const NamePattern& pattern, bool dryRun)
      : m_reporter(reporter), m_out(out), m_pattern(pattern), m_dryRun(dryRun) {}

  void run(const std::vector<const char*>& paths);

private:
  struct Move {
    const char* from;
    std::string to;
  };
  // The files met so far, by volume and node.
  struct NodeHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& id) const {
      return std::hash<std::uint64_t>()(id.first * 0x9E3779B97F4A7C15u ^ id.second);
    }
  };
  using SeenFiles = std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, NodeHash>;

  bool plan(const char* path, std::string& target, std::string& problem) const;
  bool isRepeated(const char* path, SeenFiles& seen);
  void refuseShared(std::vector<Move>& moves);
  void apply(const Move& move);
  bool foresee(const Move& move);
  bool takenByNow(const Move& move) const;
  void refuse(const Move& move, int error, const char* prefix);

  Reporter& m_reporter;
  OutputBuffer& m_out;
  const NamePattern& m_pattern;
  bool m_dryRun;
  // A dry run's renames so far: the names they would have freed and taken.
  std::set<std::string> m_freed, m_taken;
};

}  // namespace velmora
