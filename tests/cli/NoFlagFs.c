// A FUSE file system over a backing folder that refuses the no-replace rename with EINVAL, as
// network and FAT file systems do. Usage: no_flag_fs BACKING MOUNTPOINT [OPTION]...
//   no-link         links fail with EPERM, as on FAT
//   failing-rename  a rename without flags fails with EIO after it did nothing
//   ignoring-case   a name finds an entry in any case (ASCII), whose node it reports, as the
//                   kernel's FAT, exFAT and casefold folders do
//   taken=NAME      once a file made under NAME is first closed, another program's file takes
//                   the name, as another client of a network share could
// It goes to the background once mounted; fusermount3 -u ends it.
#define _GNU_SOURCE
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

static int g_root = -1;
static int g_noLink = 0;
static int g_failingRename = 0;
static int g_ignoringCase = 0;
static const char* g_takenName = NULL;
static int g_taken = 0;

// The backing folder's spelling of each name in `path` that an entry has in another case.
static void storedSpelling(char* path) {
  for (char* name = path; *name;) {
    char* end = strchr(name, '/');
    if (end) *end = '\0';
    const char saved = *name;
    *name = '\0';
    const int descriptor = openat(g_root, name == path ? "." : path, O_RDONLY | O_DIRECTORY);
    *name = saved;
    DIR* folder = descriptor < 0 ? NULL : fdopendir(descriptor);
    for (struct dirent* entry = folder ? readdir(folder) : NULL; entry; entry = readdir(folder))
      if (strcasecmp(entry->d_name, name) == 0 && strlen(entry->d_name) == strlen(name)) memcpy(name, entry->d_name, strlen(name));
    if (folder) closedir(folder);
    if (!end) return;
    *end = '/';
    name = end + 1;
  }
}

// FUSE paths start with '/'; the backing folder's names do not. Each call has a buffer of its own.
static const char* inRoot(const char* path) {
  static __thread char buffers[2][PATH_MAX];
  static __thread int next = 0;
  if (!path[1]) return ".";
  char* buffer = buffers[next++ % 2];
  snprintf(buffer, PATH_MAX, "%s", path + 1);
  if (g_ignoringCase) storedSpelling(buffer);
  return buffer;
}

static int result(int status) { return status < 0 ? -errno : 0; }

static int fsGetattr(const char* path, struct stat* status, struct fuse_file_info* file) {
  if (file) return result(fstat((int)file->fh, status));
  return result(fstatat(g_root, inRoot(path), status, AT_SYMLINK_NOFOLLOW));
}

static int fsReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* file,
                     enum fuse_readdir_flags flags) {
  (void)offset, (void)file, (void)flags;
  const int descriptor = openat(g_root, inRoot(path), O_RDONLY | O_DIRECTORY);
  DIR* folder = descriptor < 0 ? NULL : fdopendir(descriptor);
  if (!folder) return -errno;
  for (struct dirent* entry = readdir(folder); entry; entry = readdir(folder)) fill(buffer, entry->d_name, NULL, 0, 0);
  closedir(folder);
  return 0;
}

static int fsOpen(const char* path, struct fuse_file_info* file) {
  const int descriptor = openat(g_root, inRoot(path), file->flags & ~O_NOFOLLOW);
  if (descriptor < 0) return -errno;
  file->fh = (uint64_t)descriptor;
  return 0;
}

// Another program's file, renamed over `name` behind the caller's back.
static void takeName(const char* name) {
  static const char kOther[] = "someone else's";
  const int descriptor = openat(g_root, ".other", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (descriptor < 0) return;
  const ssize_t written = write(descriptor, kOther, sizeof kOther - 1);
  close(descriptor);
  if (written == (ssize_t)(sizeof kOther - 1)) renameat(g_root, ".other", g_root, name);
}

static int fsCreate(const char* path, mode_t mode, struct fuse_file_info* file) {
  const int descriptor = openat(g_root, inRoot(path), (file->flags & ~O_NOFOLLOW) | O_CREAT, mode);
  if (descriptor < 0) return -errno;
  file->fh = (uint64_t)descriptor;
  g_taken |= g_takenName && strcmp(path + 1, g_takenName) == 0;
  return 0;
}

static int fsRead(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file) {
  (void)path;
  const ssize_t done = pread((int)file->fh, buffer, size, offset);
  return done < 0 ? -errno : (int)done;
}

static int fsWrite(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* file) {
  (void)path;
  const ssize_t done = pwrite((int)file->fh, buffer, size, offset);
  return done < 0 ? -errno : (int)done;
}

static int fsRelease(const char* path, struct fuse_file_info* file) {
  (void)path;
  return result(close((int)file->fh));
}

// The kernel waits for a flush at close, and only for that.
static int fsFlush(const char* path, struct fuse_file_info* file) {
  (void)file;
  if (g_taken == 1 && strcmp(path + 1, g_takenName) == 0) {
    g_taken = 2;
    takeName(inRoot(path));
  }
  return 0;
}

static int fsFsync(const char* path, int dataOnly, struct fuse_file_info* file) {
  (void)path;
  return result(dataOnly ? fdatasync((int)file->fh) : fsync((int)file->fh));
}

static int fsTruncate(const char* path, off_t size, struct fuse_file_info* file) {
  if (file) return result(ftruncate((int)file->fh, size));
  const int descriptor = openat(g_root, inRoot(path), O_WRONLY);
  if (descriptor < 0) return -errno;
  const int status = result(ftruncate(descriptor, size));
  close(descriptor);
  return status;
}

static int fsUnlink(const char* path) { return result(unlinkat(g_root, inRoot(path), 0)); }
static int fsMkdir(const char* path, mode_t mode) { return result(mkdirat(g_root, inRoot(path), mode)); }
static int fsRmdir(const char* path) { return result(unlinkat(g_root, inRoot(path), AT_REMOVEDIR)); }

static int fsRename(const char* from, const char* to, unsigned int flags) {
  if (flags) return -EINVAL;
  if (g_failingRename) return -EIO;
  const char* stored = inRoot(from);
  // Another case of the entry's own name renames it to that spelling.
  return result(renameat(g_root, stored, g_root, strcasecmp(stored, to + 1) == 0 ? to + 1 : inRoot(to)));
}

static int fsLink(const char* from, const char* to) {
  if (g_noLink) return -EPERM;
  return result(linkat(g_root, inRoot(from), g_root, inRoot(to), 0));
}

static int fsChmod(const char* path, mode_t mode, struct fuse_file_info* file) {
  if (file) return result(fchmod((int)file->fh, mode));
  return result(fchmodat(g_root, inRoot(path), mode, 0));
}

static int fsUtimens(const char* path, const struct timespec times[2], struct fuse_file_info* file) {
  if (file) return result(futimens((int)file->fh, times));
  return result(utimensat(g_root, inRoot(path), times, AT_SYMLINK_NOFOLLOW));
}

static int fsStatfs(const char* path, struct statvfs* status) {
  (void)path;
  return result(fstatvfs(g_root, status));
}

// Each spelling reports the entry's own node, and nothing is cached that would outlive a rename,
// as in the kernel's own case-insensitive folders and on a share that others change.
static void* fsInit(struct fuse_conn_info* connection, struct fuse_config* config) {
  (void)connection;
  if (g_ignoringCase || g_takenName) {
    config->use_ino = 1;
    config->entry_timeout = config->negative_timeout = config->attr_timeout = 0;
  }
  return NULL;
}

static const struct fuse_operations kOperations = {
    .init = fsInit,
    .getattr = fsGetattr,
    .mkdir = fsMkdir,
    .unlink = fsUnlink,
    .rmdir = fsRmdir,
    .rename = fsRename,
    .link = fsLink,
    .chmod = fsChmod,
    .truncate = fsTruncate,
    .open = fsOpen,
    .read = fsRead,
    .write = fsWrite,
    .statfs = fsStatfs,
    .flush = fsFlush,
    .release = fsRelease,
    .fsync = fsFsync,
    .readdir = fsReaddir,
    .create = fsCreate,
    .utimens = fsUtimens,
};

int main(int argc, char* argv[]) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s BACKING MOUNTPOINT [no-link] [failing-rename]\n", argv[0]);
    return 2;
  }
  g_root = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (g_root < 0) {
    perror(argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    g_noLink |= strcmp(argv[i], "no-link") == 0;
    g_failingRename |= strcmp(argv[i], "failing-rename") == 0;
    g_ignoringCase |= strcmp(argv[i], "ignoring-case") == 0;
    if (strncmp(argv[i], "taken=", 6) == 0) g_takenName = argv[i] + 6;
  }
  char* fuseArguments[] = {argv[0], argv[2], "-o", "fsname=no_flag_fs", NULL};
  return fuse_main(4, fuseArguments, &kOperations, NULL);
}
