/* A stand-in for a network share, loaded with LD_PRELOAD: every call that would go to the storage
 * of the files under one folder first waits a set time, as a round trip to a file server does.
 * Calls on other files (the standard streams, the libraries) go straight through.
 *
 *   VELMORA_SLOW_ROOT=FOLDER VELMORA_SLOW_MICROSECONDS=1000 LD_PRELOAD=slow_storage.so PROGRAM...
 *
 * Descriptors opened under the folder, or relative to a folder there (however it was opened), are
 * remembered; the opens, status calls, reads, writes, locks and closes on them wait, and so do the
 * status, access and rename calls on paths under the folder and a folder's listing. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Descriptors from 65,536 up are not tracked: remember drops them and isSlowFd answers 0, so calls
   on them go through without a wait. */
enum { kMostDescriptors = 1 << 16 };

/* One mark per descriptor number, all 0 at the start. The marks are atomic because threads of the
   program open and close files at the same time, with no lock here. */
static atomic_uchar slowDescriptor[kMostDescriptors];
static const char* root;
static size_t rootLength;
static long delayNanoseconds;

/* Runs as the library is loaded, before the program's main, so the settings stand by the time it
   opens its files. `root` points into the environment and is not copied. The delay comes in
   microseconds: "1000", also the default, gives 1,000,000 ns. */
__attribute__((constructor)) static void setUp(void) {
  root = getenv("VELMORA_SLOW_ROOT");
  rootLength = root ? strlen(root) : 0;
  const char* micro = getenv("VELMORA_SLOW_MICROSECONDS");
  delayNanoseconds = (micro ? atol(micro) : 1000) * 1000;
}

/* nanosleep takes fewer than 1,000,000,000 ns in its second field, hence the split: 1,500,000
   microseconds become 1 s and 500,000,000 ns. When a signal cuts the sleep short, the time left is
   written back into `delay` and the loop sleeps that out, so signals do not shorten the round
   trip. */
static void wait(void) {
  struct timespec delay = {delayNanoseconds / 1000000000, delayNanoseconds % 1000000000};
  while (nanosleep(&delay, &delay) != 0) {
  }
}

static int isSlowFd(int fd) { return fd >= 0 && fd < kMostDescriptors && slowDescriptor[fd]; }

/* A folder opened by a call this file never sees, such as openat2, which has no libc wrapper. */
static int isFolderUnderRoot(int folder) {
  char link[32], target[4096];
  /* The link gives the folder's absolute path. readlink ends it with no NUL, so the length is
     checked first and strncmp stays within the bytes written. */
  snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
  const ssize_t length = readlink(link, target, sizeof target);
  return length >= 0 && (size_t)length >= rootLength && strncmp(target, root, rootLength) == 0;
}

/* Compares text and resolves no links, so the root must be spelled as the program spells its
   paths. A relative path is judged by the folder it starts from: the working folder for AT_FDCWD,
   else the descriptor, whose mark is tried before the dearer readlink. */
static int isSlowPath(int folder, const char* path) {
  if (!path || !root) return 0;
  if (path[0] == '/') return strncmp(path, root, rootLength) == 0;
  if (folder == AT_FDCWD) {
    char here[4096];
    return getcwd(here, sizeof here) && strncmp(here, root, rootLength) == 0;
  }
  return isSlowFd(folder) || isFolderUnderRoot(folder);
}

/* Storing 0 matters as much as storing 1, since the kernel hands out closed numbers again. A
   failed open's -1 is skipped. */
static void remember(int fd, int slow) {
  if (fd >= 0 && fd < kMostDescriptors) slowDescriptor[fd] = (unsigned char)slow;
}

/* Finds the next definition after this library's, normally libc's, on the first call and keeps it
   in a static of the calling function. Calling `name` directly would come back into the wrapper
   without end. */
#define REAL(name) static __typeof__(name)* real_##name; if (!real_##name) real_##name = dlsym(RTLD_NEXT, #name)

/* The mode argument is there only when a file may be created. O_TMPFILE contains the O_DIRECTORY
   bit, so all its bits are compared; otherwise opening a plain folder would read an argument
   nobody passed. */
static mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

int openat(int folder, const char* path, int flags, ...) {
  REAL(openat);
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  const int slow = isSlowPath(folder, path);
  if (slow) wait();
  const int fd = real_openat(folder, path, flags, mode);
  remember(fd, slow);
  return fd;
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openat(AT_FDCWD, path, flags, mode);
}

/* Programs built for large files call the 64 names, which would otherwise pass by the wrappers. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

int close(int fd) {
  REAL(close);
  if (isSlowFd(fd)) {
    wait();
    /* Forgotten before the real close: once that frees the number, another thread may open a file
       under it, and clearing the mark later would wipe the new one. */
    remember(fd, 0);
  }
  return real_close(fd);
}

/* `params` must call the descriptor `fd`, which the macro tests by that name; `args` is the same
   list without types, passed on unchanged. */
#define SLOW_ON_FD(type, name, params, args) \
  type name params {                         \
    REAL(name);                              \
    if (isSlowFd(fd)) wait();                \
    return real_##name args;                 \
  }

SLOW_ON_FD(ssize_t, read, (int fd, void* buffer, size_t size), (fd, buffer, size))
SLOW_ON_FD(ssize_t, write, (int fd, const void* buffer, size_t size), (fd, buffer, size))
SLOW_ON_FD(ssize_t, pread, (int fd, void* buffer, size_t size, off_t at), (fd, buffer, size, at))
SLOW_ON_FD(ssize_t, pread64, (int fd, void* buffer, size_t size, off64_t at), (fd, buffer, size, at))
SLOW_ON_FD(ssize_t, pwrite, (int fd, const void* buffer, size_t size, off_t at), (fd, buffer, size, at))
SLOW_ON_FD(ssize_t, pwrite64, (int fd, const void* buffer, size_t size, off64_t at), (fd, buffer, size, at))
SLOW_ON_FD(int, fstat, (int fd, struct stat* status), (fd, status))
SLOW_ON_FD(int, fstat64, (int fd, struct stat64* status), (fd, status))
SLOW_ON_FD(int, ftruncate, (int fd, off_t length), (fd, length))
SLOW_ON_FD(int, ftruncate64, (int fd, off64_t length), (fd, length))
SLOW_ON_FD(int, futimens, (int fd, const struct timespec times[2]), (fd, times))
SLOW_ON_FD(int, fsync, (int fd), (fd))
SLOW_ON_FD(ssize_t, fgetxattr, (int fd, const char* name, void* value, size_t size), (fd, name, value, size))
SLOW_ON_FD(int, fsetxattr, (int fd, const char* name, const void* value, size_t size, int flags),
           (fd, name, value, size, flags))
SLOW_ON_FD(int, fremovexattr, (int fd, const char* name), (fd, name))

int fcntl(int fd, int command, ...) {
  REAL(fcntl);
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  /* Only taking or releasing a lock asks the server; other commands, such as reading flags, pass
     without a wait. */
  const int locks = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK || command == F_OFD_SETLKW;
  if (locks && isSlowFd(fd)) wait();
  return real_fcntl(fd, command, argument);
}
int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));

/* `folder` and `path` say which arguments decide the wait. Calls without a folder give AT_FDCWD,
   and the renames go by the old name alone, so each waits once, not once per name. */
#define SLOW_ON_PATH(type, name, params, folder, path, args) \
  type name params {                                         \
    REAL(name);                                              \
    if (isSlowPath(folder, path)) wait();                    \
    return real_##name args;                                 \
  }

SLOW_ON_PATH(int, stat, (const char* path, struct stat* status), AT_FDCWD, path, (path, status))
SLOW_ON_PATH(int, stat64, (const char* path, struct stat64* status), AT_FDCWD, path, (path, status))
SLOW_ON_PATH(int, lstat, (const char* path, struct stat* status), AT_FDCWD, path, (path, status))
SLOW_ON_PATH(int, lstat64, (const char* path, struct stat64* status), AT_FDCWD, path, (path, status))
SLOW_ON_PATH(int, fstatat, (int folder, const char* path, struct stat* status, int flags), folder, path,
             (folder, path, status, flags))
SLOW_ON_PATH(int, fstatat64, (int folder, const char* path, struct stat64* status, int flags), folder, path,
             (folder, path, status, flags))
SLOW_ON_PATH(int, statx, (int folder, const char* path, int flags, unsigned mask, struct statx* status), folder,
             path, (folder, path, flags, mask, status))
SLOW_ON_PATH(int, access, (const char* path, int mode), AT_FDCWD, path, (path, mode))
SLOW_ON_PATH(int, faccessat, (int folder, const char* path, int mode, int flags), folder, path,
             (folder, path, mode, flags))
SLOW_ON_PATH(int, renameat2, (int from, const char* old, int to, const char* new, unsigned flags), from, old,
             (from, old, to, new, flags))
SLOW_ON_PATH(int, rename, (const char* old, const char* new), AT_FDCWD, old, (old, new))
SLOW_ON_PATH(int, utimensat, (int folder, const char* path, const struct timespec times[2], int flags), folder,
             path, (folder, path, times, flags))

/* A listing is one round trip here however long the folder; folders are few beside files. */
DIR* fdopendir(int fd) {
  REAL(fdopendir);
  if (isSlowFd(fd)) wait();
  return real_fdopendir(fd);
}

int closedir(DIR* folder) {
  REAL(closedir);
  /* Read before the real call, which frees `folder`; the mark is cleared first for the same reason
     as in close. */
  const int fd = dirfd(folder);
  if (isSlowFd(fd)) {
    wait();
    remember(fd, 0);
  }
  return real_closedir(folder);
}
