/* The least a folder-wide tag listing can do: list the folder, put the names in order (a listing
 * comes out in name order), and per file one open relative to the folder, one status call, one
 * read of the last 128 bytes and one close, writing each file's name and the trailer's raw bytes
 * out through one buffer. The yardstick for velmora-tag show. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int byName(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* folder = opendir(argv[1]);
  if (!folder) return 1;
  size_t count = 0, capacity = 1024;
  char** names = malloc(capacity * sizeof *names);
  struct dirent* entry;
  while (names && (entry = readdir(folder)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    if (count == capacity) names = realloc(names, (capacity *= 2) * sizeof *names);
    if (names) names[count++] = strdup(entry->d_name);
  }
  if (!names) return 1;
  qsort(names, count, sizeof *names, byName);
  static char out[1 << 20];
  setvbuf(stdout, out, _IOFBF, sizeof out);
  char tail[128];
  long tagged = 0;
  for (size_t i = 0; i < count; ++i) {
    int fd = openat(dirfd(folder), names[i], O_RDONLY);
    if (fd < 0) continue;
    struct stat status;
    if (fstat(fd, &status) == 0 && status.st_size >= 128 &&
        pread(fd, tail, sizeof tail, status.st_size - 128) == 128 && memcmp(tail + 121, "KELMTAG", 7) == 0) {
      ++tagged;
      fputs(argv[1], stdout);
      putchar('/');
      fputs(names[i], stdout);
      putchar('\t');
      fwrite(tail, 1, sizeof tail, stdout);
      putchar('\n');
    }
    close(fd);
    free(names[i]);
  }
  free(names);
  closedir(folder);
  printf("%ld\n", tagged);
  return 0;
}
