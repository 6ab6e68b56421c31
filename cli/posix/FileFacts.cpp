#include "FileFacts.h"

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool FileFacts::read(const char* path) {
  struct stat status;
  if (::stat(path, &status) != 0) return false;
  m_kind = S_ISDIR(status.st_mode) ? Kind::Folder : S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
  m_readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 && ::access(path, R_OK) == 0;
  return true;
}

}  // namespace velmora
