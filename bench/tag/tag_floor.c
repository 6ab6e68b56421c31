/* The least a folder-wide tag listing can do: per file one open, one status call, one read
 * of the last 128 bytes and one close. The yardstick for velmora-tag show. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* folder = opendir(argv[1]);
  if (!folder) return 1;
  char path[4096], tail[128];
  long tagged = 0;
  struct dirent* entry;
  while ((entry = readdir(folder)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    snprintf(path, sizeof path, "%s/%s", argv[1], entry->d_name);
    int fd = open(path, O_RDONLY);
    if (fd < 0) continue;
    struct stat status;
    if (fstat(fd, &status) == 0 && status.st_size >= 128 &&
        pread(fd, tail, sizeof tail, status.st_size - 128) == 128 && memcmp(tail + 121, "KELMTAG", 7) == 0)
      ++tagged;
    close(fd);
  }
  closedir(folder);
  printf("%ld\n", tagged);
  return 0;
}
