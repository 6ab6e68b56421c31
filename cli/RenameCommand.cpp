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
  for (const char* path : paths) {
    std::string target;
    if (plan(path, target)) moves.push_back({path, std::move(target)});
    else m_reporter.fileDone();
  }
  refuseShared(moves);
  for (const Move& move : moves) {
    apply(move);
    m_reporter.fileDone();
  }
}

bool RenameCommand::plan(const char* path, std::string& target) {
  const TagReading reading = TagReading::ofPath(path);
  if (!reading.isKnown()) {
    m_reporter.error(path, (readingProblem(reading) + "; not renamed").c_str());
    return false;
  }
  CMovieTag tag;
  tag.takeReading(reading);
  std::string name;
  if (!tag.HasTag() || !m_pattern.format(tag, name)) {
    m_reporter.error(path, tag.HasTag() ? "a field the pattern needs is empty; not renamed" : "has no tag; not renamed");
    return false;
  }
  for (char& c : name)
    if (kNotInNames.find(c) != std::string_view::npos) c = '_';
  if (name == "." || name == "..") {
    m_reporter.error(path, "the tag gives no usable name; not renamed");
    return false;
  }
  const std::string_view whole(path);
  const std::size_t start = nameStart(whole);
  target = std::string(whole.substr(0, start)) + name + std::string(extensionOf(whole.substr(start)));
  return target != whole;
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

void RenameCommand::apply(const Move& move) {
  if (FileRenamer::isReservedName(move.to.c_str()))
    return m_reporter.error(move.from, (ShownName::of(move.to) + " is a reserved device name; not renamed").c_str());
  if (m_dryRun) {
    if (FileRenamer::takenByAnother(move.from, move.to.c_str()))
      return m_reporter.error(move.from, (ShownName::of(move.to) + " exists; not renamed").c_str());
    m_out.append(ShownName::of(move.from) + ": would be renamed to " + ShownName::of(move.to) + "\n");
    return;
  }
  if (FileRenamer::renameWithoutReplacing(move.from, move.to.c_str())) return;
  const int error = errno;
  if (error == EEXIST)
    return m_reporter.error(move.from, (ShownName::of(move.to) + " exists; not renamed").c_str());
  m_reporter.error(move.from, (std::string("cannot rename to ") + ShownName::of(move.to) + ": " +
                               errorText(error)).c_str());
}

}  // namespace velmora
