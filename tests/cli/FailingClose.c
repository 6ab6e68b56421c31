// Loaded with LD_PRELOAD into velmora-tag: the first close of the file VELMORA_FAILING_CLOSE names
// really closes it and then fails with EIO, as a network share says it could not flush a write.
// Between the two, another writer tries the file's lock and, when it gets it, writes its own 128
// bytes at the file's end; it says which in the file VELMORA_OTHER_WRITER_LOG names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int (*realClose)(int);

static int isTarget(int fd, const char* target) {
  struct stat open, named;
  return fstat(fd, &open) == 0 && stat(target, &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

static void note(const char* log, const char* what) {
  const int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, what, strlen(what)) < 0) abort();
  realClose(fd);
}

static void otherWriter(const char* target, const char* log) {
  const int fd = open(target, O_RDWR);
  struct flock whole = {0};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fd < 0 || fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    note(log, "locked out");
  } else {
    char theirs[128];
    memset(theirs, 'O', sizeof theirs);
    const off_t end = lseek(fd, 0, SEEK_END);
    if (pwrite(fd, theirs, sizeof theirs, end < 128 ? 0 : end - 128) != 128) abort();
    note(log, "wrote");
  }
  if (fd >= 0) realClose(fd);
}

int close(int fd) {
  static int failed;
  if (!realClose) realClose = (int (*)(int))dlsym(RTLD_NEXT, "close");
  const char* target = getenv("VELMORA_FAILING_CLOSE");
  const char* log = getenv("VELMORA_OTHER_WRITER_LOG");
  if (!target || !log || !isTarget(fd, target) || __atomic_exchange_n(&failed, 1, __ATOMIC_SEQ_CST))
    return realClose(fd);
  realClose(fd);
  otherWriter(target, log);
  errno = EIO;
  return -1;
}
