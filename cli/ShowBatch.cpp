/*
 * Packs many files into shared strings, each file finding its path and record by offset, because
 * the strings may move as they grow. Files are added first, then read in order, and only then
 * handed back or kept, since a record starts where the one before it ends.
 */
#include "ShowBatch.h"

#include "FolderReader.h"
#include "OutputBuffer.h"
#include "Reporter.h"

#include <cstring>
#include <string_view>

namespace velmora {

namespace {

void report(const char* path, ShowBatch::Outcome outcome, const std::string& message, Reporter& reporter) {
  if (outcome == ShowBatch::Outcome::Failed) reporter.error(path, message.c_str());
  if (outcome == ShowBatch::Outcome::Noted) reporter.note(path, message.c_str());
  // Skipped files count as done too, though no message names them.
  reporter.fileDone();
}

}  // namespace

void ShowBatch::add(const FilePlace& place, const FileWalker::Folder& folder, bool named) {
  // Worked out before the append, while the size is still where this path will start: with 10
  // bytes stored and the name 4 into the path, 14.
  const std::size_t nameAt =
      m_paths.size() + (place.name ? static_cast<std::size_t>(place.name - place.path) : 0);
  File file{m_paths.size(), nameAt, kNoFolder, named, Outcome::Shown, 0, {}};
  m_paths.append(place.path, std::strlen(place.path) + 1);
  if (folder) {
    // Compares with the last folder only, so a folder come back to later takes another entry.
    if (m_folders.empty() || m_folders.back() != folder) m_folders.push_back(folder);
    file.folder = m_folders.size() - 1;
  }
  m_files.push_back(std::move(file));
}

void ShowBatch::read(const Reader& reader) {
  for (File& file : m_files) {
    const char* path = m_paths.c_str() + file.pathAt;
    const FilePlace place =
        file.folder == kNoFolder ? FilePlace(path) : m_folders[file.folder]->place(path, m_paths.c_str() + file.nameAt);
    file.outcome = reader(place, file.named, m_out, file.message);
    // Set whatever the outcome, as the next record's start depends on it.
    file.recordEnd = m_out.size();
  }
}

std::size_t ShowBatch::handBack(OutputBuffer& out, Reporter& reporter, std::size_t from) const {
  std::size_t end = from;
  while (end < m_files.size() && m_files[end].outcome != Outcome::Folder) ++end;
  if (end > from) out.append(std::string_view(m_out).substr(recordStart(from), recordStart(end) - recordStart(from)));
  for (std::size_t i = from; i < end; ++i) report(path(i), m_files[i].outcome, m_files[i].message, reporter);
  return end;
}

void ShowBatch::keep(std::size_t from, std::deque<Kept>& later) const {
  // Does not stop at folders: their outcome goes along for the caller to act on.
  for (std::size_t i = from; i < m_files.size(); ++i)
    later.push_back({path(i), m_out.substr(recordStart(i), m_files[i].recordEnd - recordStart(i)), m_files[i].outcome,
                     m_files[i].message});
}

void ShowBatch::handBack(const Kept& kept, OutputBuffer& out, Reporter& reporter) {
  out.append(kept.record);
  report(kept.path.c_str(), kept.outcome, kept.message, reporter);
}

void ShowBatch::clear() {
  m_paths.clear();
  m_folders.clear();
  m_files.clear();
  m_out.clear();
}

}  // namespace velmora
