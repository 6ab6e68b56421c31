// Whether this process may write the entries of one folder. Where the folder's own file system
// leaves no doubt the mode bits answer; anywhere else access() does. A large folder then costs
// no system call per entry beyond its status.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace winapi {

class FolderWriteAccess {
public:
  explicit FolderWriteAccess(int folderFd);

  // `status` is the entry's own, from statx with STATX_BASIC_STATS | STATX_MNT_ID.
  bool isReadOnly(const char* name, const struct statx& status) const;

private:
  std::optional<bool> mayWriteByModeBits(const struct statx& status) const;

  int m_folderFd;
  uid_t m_userId;  // access() asks for the real user
  bool m_mountKnown = false;
  bool m_readOnlyMount = false;
  bool m_trustedFileSystem = false;
  unsigned long long m_mountId = 0;
};

}  // namespace winapi
