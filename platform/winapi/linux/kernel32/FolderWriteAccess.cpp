#include "kernel32/FolderWriteAccess.h"

#include "ReadOnly.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace winapi {
namespace {

// File systems whose write permission is the kernel's own check of the mode bits; network, FUSE
// and overlay file systems may answer otherwise.
bool checksModeBitsOnly(long type) {
  switch (type) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC: return true;
    default: return false;
  }
}

bool readLine(const char* path, std::string& line) {
  std::ifstream file(path);
  return static_cast<bool>(std::getline(file, line));
}

// Security modules that label files (SELinux, Smack) may refuse a write the mode bits allow.
// AppArmor, the other one that labels processes, takes no part in access().
bool securityLabelsMayRefuse() {
  static const bool mayRefuse = [] {
    std::string current, appArmor;
    if (!readLine("/proc/self/attr/current", current)) return false;
    return !(readLine("/proc/self/attr/apparmor/current", appArmor) && appArmor == current);
  }();
  return mayRefuse;
}

bool isFileOrFolder(const struct statx& status) { return S_ISREG(status.stx_mode) || S_ISDIR(status.stx_mode); }

bool isKnownNotImmutable(const struct statx& status) {
  return (status.stx_attributes_mask & STATX_ATTR_IMMUTABLE) && !(status.stx_attributes & STATX_ATTR_IMMUTABLE);
}

}  // namespace

FolderWriteAccess::FolderWriteAccess(int folderFd) : m_folderFd(folderFd), m_userId(getuid()) {
  struct statfs fileSystem {};
  struct statx folder {};
  if (fstatfs(folderFd, &fileSystem) != 0 || statx(folderFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &folder) != 0 ||
      !(folder.stx_mask & STATX_MNT_ID))
    return;
  m_mountKnown = true;
  m_readOnlyMount = (fileSystem.f_flags & ST_RDONLY) != 0;
  m_trustedFileSystem = checksModeBitsOnly(fileSystem.f_type) && !securityLabelsMayRefuse();
  m_mountId = folder.stx_mnt_id;
}

bool FolderWriteAccess::isReadOnly(const char* name, const struct statx& status) const {
  return velmora::ReadOnly::attribute(static_cast<mode_t>(status.stx_mode), [&] {
    if (const std::optional<bool> mayWrite = mayWriteByModeBits(status)) return *mayWrite;
    return faccessat(m_folderFd, name, W_OK, 0) == 0;
  });
}

// Only for files and folders on the folder's own mount: another mount has its own rules, and
// access() follows a symbolic link that the status may describe as itself.
std::optional<bool> FolderWriteAccess::mayWriteByModeBits(const struct statx& status) const {
  const bool onFolderMount = m_mountKnown && (status.stx_mask & STATX_MNT_ID) && status.stx_mnt_id == m_mountId;
  if (!onFolderMount || !isFileOrFolder(status)) return std::nullopt;
  if (m_readOnlyMount) return false;
  // An owner's write permission is the owner's mode bit, unless the file is immutable.
  if (m_trustedFileSystem && status.stx_uid == m_userId && (status.stx_mode & S_IWUSR) && isKnownNotImmutable(status))
    return true;
  return std::nullopt;
}

}  // namespace winapi
