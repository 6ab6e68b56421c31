/*
 * Fills in a path's kind, access and identity from one stat(), which follows links, plus access()
 * checks.
 */
#include "FileFacts.h"

#include "ReadOnly.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool FileFacts::read(const char* path) {
  struct stat status;
  if (::stat(path, &status) != 0) return false;
  m_kind = S_ISDIR(status.st_mode) ? Kind::Folder : S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
  m_writeError = ::access(path, W_OK) != 0 ? errno : 0;
  m_readOnly = ReadOnly::forEveryone(status.st_mode) && ::access(path, R_OK) == 0;
  m_volume = static_cast<std::uint64_t>(status.st_dev);
  m_node = static_cast<std::uint64_t>(status.st_ino);
  // Setting chosen times takes the file's owner or root, whatever the write permission says.
  m_timesError = status.st_uid == ::geteuid() || ::geteuid() == 0 ? 0 : EPERM;
  return true;
}

}  // namespace velmora
