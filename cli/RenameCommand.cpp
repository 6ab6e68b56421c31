#include "RenameCommand.h"

#include "ErrorText.h"
#include "FileRenamer.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "ShownName.h"
#include "TagReading.h"

#include <algorithm>
#include <cerrno>

namespace velmora {

namespace {

#ifdef _WIN32
constexpr std::string_view kNotInNames = "/\\:*?\"<>|";
std::size_t nameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}
#else
constexpr std::string_view kNotInNames = "/";
std::size_t nameStart(std::string_view path) {
  const std::size_t separator = path.rfind('/');
  return separator == std::string_view::npos ? 0 : separator + 1;
}
#endif

// The extension with its dot; none for a name that only starts with a dot.
std::string_view extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

}  // namespace

void RenameCommand::run(const std::vector<const char*>& paths) {
  std::vector<Move> moves;
  std::vector<FileFacts> seen;
  for (const char* path : paths) {
    std::string target, problem;
    if (isRepeated(path, seen)) {
      m_reporter.note(path, "named before; renamed once");
    } else if (plan(path, target, problem)) {
      moves.push_back({path, std::move(target)});
      continue;
    } else if (!problem.empty()) {
      m_reporter.error(path, (problem + "; not renamed").c_str());
    }
    m_reporter.fileDone();
  }
  refuseShared(moves);
  for (const Move& move : moves) {
    apply(move);
    m_reporter.fileDone();
  }
}

// One file under two names ("a.avi ./a.avi") is one rename: the second would find it gone.
bool RenameCommand::isRepeated(const char* path, std::vector<FileFacts>& seen) {
  FileFacts facts;
  if (!facts.read(path)) return false;
  for (const FileFacts& earlier : seen)
    if (facts.isSameFile(earlier)) return true;
  seen.push_back(facts);
  return false;
}

// False with `problem` empty when the file has its name already.
bool RenameCommand::plan(const char* path, std::string& target, std::string& problem) const {
  const TagReading reading = TagReading::ofPath(path);
  if (!reading.isKnown()) {
    problem = readingProblem(reading);
    return false;
  }
  CMovieTag tag;
  tag.takeReading(reading);
  std::string name;
  if (!tag.HasTag()) {
    problem = "has no tag";
    return false;
  }
  if (!m_pattern.format(tag, m_codePage, name, problem)) return false;
  for (char& c : name)
    if (kNotInNames.find(c) != std::string_view::npos) c = '_';
  if (name.empty() || name == "." || name == "..") {
    problem = "the tag gives no usable name";
    return false;
  }
  const std::string_view whole(path);
  const std::size_t start = nameStart(whole);
  target = std::string(whole.substr(0, start)) + name + std::string(extensionOf(whole.substr(start)));
  if (target.size() - start > FileRenamer::kMaxNameLength)
    problem = "cannot rename to " + ShownName::of(target) + ": " + errorText(ENAMETOOLONG);
  return problem.empty() && target != whole;
}

// Two files that would take one name: neither may have it, whichever came first.
void RenameCommand::refuseShared(std::vector<Move>& moves) {
  std::vector<std::string> shared;
  for (std::size_t i = 0; i < moves.size(); ++i)
    for (std::size_t k = i + 1; k < moves.size(); ++k)
      if (moves[i].to == moves[k].to) shared.push_back(moves[i].to);
  const auto isShared = [&](const Move& move) {
    if (std::find(shared.begin(), shared.end(), move.to) == shared.end()) return false;
    m_reporter.error(move.from, ("another file would also be named " + ShownName::of(move.to) +
                                 "; not renamed").c_str());
    m_reporter.fileDone();
    return true;
  };
  moves.erase(std::remove_if(moves.begin(), moves.end(), isShared), moves.end());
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
         (!m_freed.contains(path) && FileRenamer::takenByAnother(move.from, path.c_str()));
}

// What the rename would meet, the renames before it done.
bool RenameCommand::foresee(const Move& move) {
  if (takenByNow(move)) {
    refuse(move, EEXIST, "");
    return false;
  }
  if (const int error = FileRenamer::folderWriteError(move.to.c_str())) {
    refuse(move, error, "would fail: ");
    return false;
  }
  m_freed.insert(move.from);
  m_taken.erase(move.from);
  m_taken.insert(move.to);
  m_freed.erase(move.to);
  return true;
}

void RenameCommand::apply(const Move& move) {
  if (FileRenamer::isReservedName(move.to.c_str()))
    return m_reporter.error(move.from, (ShownName::of(move.to) + " is a reserved device name; not renamed").c_str());
  if (!m_dryRun) {
    if (!FileRenamer::renameWithoutReplacing(move.from, move.to.c_str())) refuse(move, errno, "");
    return;
  }
  if (foresee(move))
    m_out.append(ShownName::of(move.from) + ": would be renamed to " + ShownName::of(move.to) + "\n");
}

}  // namespace velmora
