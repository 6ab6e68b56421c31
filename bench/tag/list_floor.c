/* The least velmora-tag can do over files given by a list of names, each ended by a NUL as
 * `find -print0` writes them: the list is read a name at a time, so it holds no more memory at a
 * million names than at one, and per name only the bare system calls of the work.
 *
 *   list_floor show LIST          open, fstat, pread of the tail, close; the name and the raw
 *                                 trailer written out through one buffer
 *   list_floor set LIST TITLE     open for writing, lock, fstat, pread of the tail, pwrite of it
 *                                 with TITLE as the movie, close
 *   list_floor rename LIST SUFFIX fstatat, open, fstat, pread of the tail, close, and a rename that
 *                                 never replaces to "AUTHOR SUFFIX.avi" in the file's folder
 *
 * The yardstick of bench_scale. */
#define _GNU_SOURCE /* renameat2, O_NOATIME, F_OFD_SETLKW */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kTail = 128, kMovieWidth = 32, kAuthorAt = 32, kAuthorWidth = 28 };

static int readTail(int fd, unsigned char* tail, off_t* end) {
  struct stat status;
  if (fstat(fd, &status) != 0 || status.st_size < kTail) return 0;
  *end = status.st_size - kTail;
  return pread(fd, tail, kTail, *end) == kTail;
}

static int showOne(const char* name) {
  unsigned char tail[kTail];
  off_t end;
  const int fd = open(name, O_RDONLY);
  if (fd < 0) return 0;
  const int read = readTail(fd, tail, &end);
  close(fd);
  if (!read || memcmp(tail + 121, "KELMTAG", 7) != 0) return read;
  fputs(name, stdout);
  putchar('\t');
  fwrite(tail, 1, kTail, stdout);
  putchar('\n');
  return 1;
}

static int setOne(const char* name, const char* title) {
  unsigned char tail[kTail];
  off_t end;
  const int fd = open(name, O_RDWR | O_NOATIME);
  if (fd < 0) return 0;
  struct flock whole = {.l_type = F_WRLCK, .l_whence = SEEK_SET};
  int done = fcntl(fd, F_OFD_SETLKW, &whole) == 0 && readTail(fd, tail, &end);
  if (done) {
    memset(tail, 0, kMovieWidth);
    memcpy(tail, title, strnlen(title, kMovieWidth));
    done = pwrite(fd, tail, kTail, end) == kTail;
  }
  return close(fd) == 0 && done;
}

static int renameOne(const char* name, const char* suffix) {
  unsigned char tail[kTail];
  off_t end;
  struct stat status;
  if (fstatat(AT_FDCWD, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  const int fd = open(name, O_RDONLY);
  if (fd < 0) return 0;
  const int read = readTail(fd, tail, &end);
  close(fd);
  if (!read) return 0;
  const char* slash = strrchr(name, '/');
  const int folderLength = slash ? (int)(slash - name + 1) : 0;
  const char* author = (const char*)tail + kAuthorAt;
  char target[4096];
  snprintf(target, sizeof target, "%.*s%.*s %s.avi", folderLength, name, (int)strnlen(author, kAuthorWidth), author,
           suffix);
  return renameat2(AT_FDCWD, name, AT_FDCWD, target, RENAME_NOREPLACE) == 0;
}

int main(int argc, char** argv) {
  if (argc < 3 || (strcmp(argv[1], "show") != 0 && argc != 4)) return 2;
  const char* mode = argv[1];
  FILE* list = fopen(argv[2], "rb");
  if (!list) return 1;
  static char out[1 << 20];
  setvbuf(stdout, out, _IOFBF, sizeof out);
  char* name = NULL;
  size_t capacity = 0;
  long failed = 0;
  while (getdelim(&name, &capacity, '\0', list) > 0) {
    if (strcmp(mode, "show") == 0)
      failed += !showOne(name);
    else if (strcmp(mode, "set") == 0)
      failed += !setOne(name, argv[3]);
    else
      failed += !renameOne(name, argv[3]);
  }
  free(name);
  fclose(list);
  return failed ? 1 : 0;
}
