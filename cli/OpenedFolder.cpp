/*
 * Keeps one folder open from call to call; hold() replaces it only when a path's folder part
 * differs, and identity() caches its answer until then.
 */
#include "OpenedFolder.h"

#include "PathSyntax.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace velmora {

std::size_t OpenedFolder::nameStart(const char* path) { return PathSyntax::nameStart(path); }

int OpenedFolder::hold(const char* path) {
  const std::string_view folder(path, nameStart(path));
  // A bare name gives "", which the initial m_folderPath equals too, so the handle is tested
  // first.
  if (m_handle != kNotOpen && folder == m_folderPath) return 0;
  close();
  m_identityKnown = false;
  m_folderPath = folder;
  m_handle = open(m_folderPath, m_links);
  // A failure that left errno at 0 must not read as success.
  return m_handle == kNotOpen ? (errno ? errno : EIO) : 0;
}

bool OpenedFolder::identity(std::uint64_t& volume, std::uint64_t& node) {
  if (!m_identityKnown) m_identityKnown = readIdentity(m_volume, m_node);
  volume = m_volume;
  node = m_node;
  return m_identityKnown;
}

}  // namespace velmora
