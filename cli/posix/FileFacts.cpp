#include "FileFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool FileFacts::read(const char* path) {
  struct stat status;
  if (::stat(path, &status) != 0) return false;
  m_kind = S_ISDIR(status.st_mode) ? Kind::Folder : S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
  m_size = status.st_size;
  m_readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path, W_OK) != 0;
  m_accessTime = {status.st_atim.tv_sec, status.st_atim.tv_nsec};
  m_modificationTime = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  return true;
}

bool FileFacts::restoreTimes(const char* path) const {
  const timespec times[2] = {{m_accessTime.seconds, m_accessTime.nanoseconds},
                             {m_modificationTime.seconds, m_modificationTime.nanoseconds}};
  return ::utimensat(AT_FDCWD, path, times, 0) == 0;
}

}  // namespace velmora
