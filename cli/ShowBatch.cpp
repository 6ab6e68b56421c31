#include "ShowBatch.h"

#include "FolderReader.h"
#include "OutputBuffer.h"
#include "Reporter.h"

#include <cstring>

namespace velmora {

void ShowBatch::add(const FilePlace& place, const FileWalker::Folder& folder) {
  File file{m_paths.size(), m_paths.size() + (place.name ? static_cast<std::size_t>(place.name - place.path) : 0), kNoFolder, false, {}};
  m_paths.append(place.path, std::strlen(place.path) + 1);
  if (folder) {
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
    file.failed = !reader(place, m_out, file.message);
  }
}

void ShowBatch::handBack(OutputBuffer& out, Reporter& reporter) const {
  out.append(m_out);
  for (const File& file : m_files) {
    if (file.failed) reporter.error(m_paths.c_str() + file.pathAt, file.message.c_str());
    reporter.fileDone();
  }
}

void ShowBatch::clear() {
  m_paths.clear();
  m_folders.clear();
  m_files.clear();
  m_out.clear();
}

}  // namespace velmora
