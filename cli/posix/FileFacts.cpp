/*
 * Asks the system about one file: its kind, the device and node numbers that identify it and,
 * beyond Identity scope, the errno values that stand for being unable to write it or set its
 * times.
 */
#include "FileFacts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Who we run as is the same for every file of a run.
uid_t ourUser() {
  static const uid_t user = ::geteuid();
  return user;
}

}  // namespace

bool FileFacts::read(const FilePlace& place, Scope scope) {
  const bool inFolder = place.folder != FilePlace::kNoFolder;
  const int folder = inFolder ? place.folder : AT_FDCWD;
  const char* name = inFolder ? place.name : place.path;
  struct stat status;
  if (::fstatat(folder, name, &status, place.links == FilePlace::Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0) != 0)
    return false;
  m_kind = S_ISDIR(status.st_mode) ? Kind::Folder : S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
  m_volume = static_cast<std::uint64_t>(status.st_dev);
  m_node = static_cast<std::uint64_t>(status.st_ino);
  if (scope == Scope::Identity) return true;
  m_writeError = ::faccessat(folder, name, W_OK, 0) != 0 ? errno : 0;
  // Setting a file's times to chosen values takes its owner or root; write permission alone is not
  // enough.
  m_timesError = status.st_uid == ourUser() || ourUser() == 0 ? 0 : EPERM;
  return true;
}

}  // namespace velmora
