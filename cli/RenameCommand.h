#pragma once

#include "BatchPool.h"
#include "CodePage.h"
#include "Expected.h"
#include "NamePattern.h"
#include "OpenedFolder.h"
#include "RenameBatch.h"

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <string>
#include <vector>

namespace velmora {

class OutputBuffer;
class Reporter;
class TagReading;

// `rename`: names each file from its tag, in the same folder and with the same extension. It never
// replaces a file: a name that exists, or that two of the files would take, is refused for them.
// A dry run takes the same decisions, in the same order, over the names the renames before it
// would have freed and taken, and asks whether each folder could be written instead of renaming.
// The tags are read on a pool of threads, and so are the renames of a real run; a rename whose
// names another one still out takes or frees waits for it, so the outcome is that of one thread.
// Each file is read and renamed by its name in its folder, opened by the tool (OpenedFolder); the
// rename, in a folder opened the same way or still held from the plan, goes ahead only when the
// folder and the file are the ones the plan read, and never moves a file out of its folder.
class RenameCommand {
public:
  // Tag text that is not UTF-8 is read in `codePage`. `links`: whether a file, or a folder of its
  // path, may be a symbolic link (--follow). `threads` 0: as many as keep the cores busy, more
  // while the files wait on their storage.
  RenameCommand(Reporter& reporter, OutputBuffer& out, const NamePattern& pattern, CodePage codePage, bool dryRun,
                FilePlace::Links links, unsigned threads);

  void run(const std::vector<const char*>& paths);

private:
  struct Move {
    const char* from;
    std::string to;
    NodeIdentity file, folder;  // as the plan read them
  };
  // The files met so far, by volume and node.
  struct NodeHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& id) const {
      return std::hash<std::uint64_t>()(id.first * 0x9E3779B97F4A7C15u ^ id.second);
    }
  };
  using SeenFiles = std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, NodeHash>;

  enum class Phase { Plan, Rename };

  void planAll(const std::vector<const char*>& paths, std::vector<Move>& moves);
  void applyAll(const std::vector<Move>& moves);
  void work(RenameBatch& batch) const;
  void handBack(const RenameBatch& batch);
  void takePlan(const RenameBatch::File& file);
  void planFile(RenameBatch::File& file, OpenedFolder& folder) const;
  static void renameFile(RenameBatch::File& file, OpenedFolder& folder);
  static bool isAsPlanned(const RenameBatch::File& file, OpenedFolder& folder);
  void reportRename(const RenameBatch::File& file);
  void add(RenameBatch::File file);
  Expected<std::string> plan(const char* path, const TagReading& reading) const;
  void refuseShared(std::vector<Move>& moves);
  void apply(const Move& move);
  bool foresee(const Move& move);
  bool takenByNow(const Move& move) const;
  int folderWriteError();
  void refuse(const Move& move, int error, const char* prefix);

  Reporter& m_reporter;
  OutputBuffer& m_out;
  const NamePattern& m_pattern;
  CodePage m_codePage;
  bool m_dryRun;
  FilePlace::Links m_links;
  OpenedFolder m_folder;  // the folder of the file at hand, on the adding thread
  Phase m_phase = Phase::Plan;
  std::unique_ptr<BatchPool<RenameBatch>> m_pool;  // none for one thread
  std::vector<Move>* m_moves = nullptr;  // where the plans handed back go
  SeenFiles m_seen;
  std::unordered_set<std::string> m_outstanding;  // the names the renames still out take or free
  // A dry run's renames so far: the names they would have freed and taken.
  std::set<std::string> m_freed, m_taken;
  // Whether the folder a dry run met last may be written.
  NodeIdentity m_checkedFolder;
  int m_checkedFolderError = 0;
};

}  // namespace velmora
