#include "RenameCommand.h"

#include "ErrorText.h"
#include "FileFacts.h"
#include "FileRenamer.h"
#include "FreeDescriptors.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "PathSpelling.h"
#include "PathSyntax.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "ShownName.h"
#include "TagReading.h"

#include <cerrno>
#include <string_view>
#include <unordered_map>

namespace velmora {

RenameCommand::RenameCommand(Reporter& reporter, OutputBuffer& out, const NamePattern& pattern, CodePage codePage,
                             bool dryRun, FilePlace::Links links, unsigned threads)
    : m_reporter(reporter),
      m_out(out),
      m_pattern(pattern),
      m_codePage(codePage),
      m_dryRun(dryRun),
      m_links(links),
      m_folder(links) {
  m_pool = BatchPool<RenameBatch>::chosen(
      threads, FreeDescriptors::count() / 2, RenameBatch::kMostFiles, [this](RenameBatch& batch) { work(batch); },
      [this](const RenameBatch& batch) { handBack(batch); });
}

void RenameCommand::run(const std::vector<const char*>& paths) {
  std::vector<Move> moves;
  planAll(paths, moves);
  refuseShared(moves);
  applyAll(moves);
  if (m_pool) m_pool->finish();
}

void RenameCommand::planAll(const std::vector<const char*>& paths, std::vector<Move>& moves) {
  m_phase = Phase::Plan;
  m_moves = &moves;
  for (const char* path : paths) add({path, {}});
  if (m_pool) m_pool->drain();
  m_moves = nullptr;
}

// A dry run foresees each rename over the ones before it, so it goes one by one.
void RenameCommand::applyAll(const std::vector<Move>& moves) {
  m_phase = Phase::Rename;
  for (const Move& move : moves) {
    if (!m_pool || m_dryRun) {
      apply(move);
      m_reporter.fileDone();
      continue;
    }
    // A name another rename still out takes or frees: that one goes first, as on one thread.
    std::string from = PathSpelling::of(move.from), to = PathSpelling::of(move.to);
    if (m_outstanding.contains(from) || m_outstanding.contains(to)) m_pool->drain();
    m_outstanding.insert(std::move(from));
    m_outstanding.insert(std::move(to));
    add({move.from, move.to, move.file, move.folder});
  }
  if (m_pool) m_pool->drain();
}

void RenameCommand::add(RenameBatch::File file) {
  if (m_pool) {
    m_pool->filling().add(std::move(file));
    if (m_pool->filling().isFull(m_pool->batchFiles())) m_pool->submit();
    return;
  }
  planFile(file, m_folder);
  takePlan(file);
}

// On any thread: touches nothing but the batch, and a folder of its own.
void RenameCommand::work(RenameBatch& batch) const {
  OpenedFolder folder(m_links);
  for (RenameBatch::File& file : batch.files()) {
    if (m_phase == Phase::Plan)
      planFile(file, folder);
    else
      renameFile(file, folder);
  }
}

void RenameCommand::handBack(const RenameBatch& batch) {
  for (const RenameBatch::File& file : batch.files()) {
    if (m_phase == Phase::Plan) {
      takePlan(file);
      continue;
    }
    reportRename(file);
    m_reporter.fileDone();
    m_outstanding.erase(PathSpelling::of(file.from));
    m_outstanding.erase(PathSpelling::of(file.to));
  }
}

// On any thread, as work() is. A folder of the path that cannot be opened is the file's failure
// to open, in the same words.
void RenameCommand::planFile(RenameBatch::File& file, OpenedFolder& folder) const {
  const int folderError = folder.hold(file.from);
  const TagReading reading = folderError ? TagReading::cannotOpen({FileError::Operation::Open, folderError})
                                         : TagReading::ofPath(folder.place(file.from));
  file.refusedLink = reading.failedToOpen() && isRefusedLink(m_links, reading.error());
  FileFacts facts;
  if (!folderError && facts.read(folder.place(file.from), FileFacts::Scope::Identity)) {
    file.file = {facts.volume(), facts.node()};
    folder.identity(file.folder.volume, file.folder.node);
  }
  if (file.refusedLink) return;
  Expected<std::string> target = plan(file.from, reading);
  if (!target) {
    file.problem = target.error();
    return;
  }
  file.to = std::move(*target);
  file.planned = file.to != file.from;
}

// One file under two names ("a.avi ./a.avi") is one rename: the second would find it gone. Node
// 0: the system could not say, so no other name is known to be this file.
void RenameCommand::takePlan(const RenameBatch::File& file) {
  if (file.file.node != 0 && !m_seen.insert({file.file.volume, file.file.node}).second) {
    m_reporter.note(file.from, "named before; renamed once");
  } else if (file.planned) {
    m_moves->push_back({file.from, file.to, file.file, file.folder});
    return;
  } else if (file.refusedLink) {
    m_reporter.error(file.from, kRefusedLink);
  } else if (!file.problem.empty()) {
    m_reporter.error(file.from, (file.problem + "; not renamed").c_str());
  }
  m_reporter.fileDone();
}

// The folder is opened as the plan opened it, the links refused the same way (or is still held
// from the plan); a folder or a file put in the place of the one the plan read is left alone.
void RenameCommand::renameFile(RenameBatch::File& file, OpenedFolder& folder) {
  file.reserved = FileRenamer::isReservedName(file.to.c_str());
  if (file.reserved) return;
  if (const int error = folder.hold(file.from)) {
    file.error = error;
  } else if (!isAsPlanned(file, folder)) {
    file.moved = true;
  } else if (!FileRenamer::renameWithoutReplacing(folder, file.from, file.to.c_str(), file.file)) {
    file.error = errno;
  }
}

bool RenameCommand::isAsPlanned(const RenameBatch::File& file, OpenedFolder& folder) {
  NodeIdentity now;
  FileFacts facts;
  if (!folder.identity(now.volume, now.node) || !(now == file.folder)) return false;
  return facts.read(folder.place(file.from), FileFacts::Scope::Identity) &&
         NodeIdentity{facts.volume(), facts.node()} == file.file;
}

void RenameCommand::reportRename(const RenameBatch::File& file) {
  if (file.reserved)
    return m_reporter.error(file.from, (ShownName::of(file.to) + " is a reserved device name; not renamed").c_str());
  if (isRefusedLink(m_links, file.error)) return m_reporter.error(file.from, kRefusedLink);
  if (file.moved)
    return m_reporter.error(file.from, "is not the file that was read, or not in the folder it was read in; not renamed");
  if (file.error) refuse({file.from, file.to, file.file, file.folder}, file.error, "");
}

// The path the tag names, which is `path` itself when the file has its name already.
Expected<std::string> RenameCommand::plan(const char* path, const TagReading& reading) const {
  if (!reading.isKnown()) return Unexpected{readingProblem(reading)};
  CMovieTag tag;
  tag.takeReading(reading);
  if (!tag.HasTag()) return Unexpected{"has no tag"};
  Expected<std::string> formatted = m_pattern.format(tag, m_codePage);
  if (!formatted) return formatted;
  std::string& name = *formatted;
  for (char& c : name)
    if (!PathSyntax::allowedInName(c)) c = '_';
  if (name.empty() || name == "." || name == "..") return Unexpected{"the tag gives no usable name"};
  const std::string_view whole(path);
  const std::size_t start = PathSyntax::nameStart(whole);
  const std::string_view oldName = whole.substr(start);
  const std::string_view extension = oldName.substr(PathSyntax::extensionStart(oldName));
  std::string target = std::string(whole.substr(0, start)) + name + std::string(extension);
  if (target.size() - start > FileRenamer::kMaxNameLength)
    return Unexpected{"cannot rename to " + ShownName::of(target) + ": " + errorText(ENAMETOOLONG)};
  return target;
}

// Two files that would take one name: neither may have it, whichever came first. Counted in one
// pass, so the cost per file stays flat however many files share a name.
void RenameCommand::refuseShared(std::vector<Move>& moves) {
  std::vector<bool> shared(moves.size());
  {
    std::unordered_map<std::string_view, std::size_t> wanted;  // views of the names: no move may move meanwhile
    wanted.reserve(moves.size());
    for (const Move& move : moves) ++wanted[move.to];
    for (std::size_t i = 0; i < moves.size(); ++i) shared[i] = wanted[moves[i].to] > 1;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!shared[i]) {
      if (kept != i) moves[kept] = std::move(moves[i]);
      ++kept;
      continue;
    }
    m_reporter.error(moves[i].from, ("another file would also be named " + ShownName::of(moves[i].to) +
                                     "; not renamed").c_str());
    m_reporter.fileDone();
  }
  moves.resize(kept);
}

void RenameCommand::refuse(const Move& move, int error, const char* prefix) {
  const std::string target = ShownName::of(move.to);
  if (error == EEXIST) return m_reporter.error(move.from, (target + " exists; not renamed").c_str());
  m_reporter.error(move.from, (prefix + ("cannot rename to " + target + ": ") + errorText(error)).c_str());
}

// Whether another file holds the name by now; the file itself under another case does not.
bool RenameCommand::takenByNow(const Move& move) const {
  const std::string& path = move.to;
  return m_taken.contains(path) ||
         (!m_freed.contains(path) && FileRenamer::takenByAnother(m_folder, move.from, path.c_str()));
}

// What the rename would meet, the renames before it done.
bool RenameCommand::foresee(const Move& move) {
  if (takenByNow(move)) {
    refuse(move, EEXIST, "");
    return false;
  }
  if (const int error = folderWriteError()) {
    refuse(move, error, "would fail: ");
    return false;
  }
  m_freed.insert(move.from);
  m_taken.erase(move.from);
  m_taken.insert(move.to);
  m_freed.erase(move.to);
  return true;
}

// Asked once for the files of a folder in a row, not for each of them.
int RenameCommand::folderWriteError() {
  NodeIdentity folder;
  const bool known = m_folder.identity(folder.volume, folder.node) && folder.node != 0;
  if (!known || !(folder == m_checkedFolder)) {
    m_checkedFolderError = FileRenamer::folderWriteError(m_folder);
    m_checkedFolder = known ? folder : NodeIdentity{};
  }
  return m_checkedFolderError;
}

void RenameCommand::apply(const Move& move) {
  RenameBatch::File file{move.from, move.to, move.file, move.folder};
  if (!m_dryRun) {
    renameFile(file, m_folder);
    return reportRename(file);
  }
  file.reserved = FileRenamer::isReservedName(move.to.c_str());
  if (const int error = m_folder.hold(move.from)) file.error = error;
  if (file.reserved || file.error) return reportRename(file);
  if (foresee(move))
    m_out.append(ShownName::of(move.from) + ": would be renamed to " + ShownName::of(move.to) + "\n");
}

}  // namespace velmora
