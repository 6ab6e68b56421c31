/* The least a folder-wide tag listing can do: list the folder, put the names in order (a listing
 * comes out in name order), and per file one open relative to the folder, one status call, one
 * read of the last 128 bytes and one close, writing each file's name and the trailer's raw bytes
 * out through one buffer. The yardstick for velmora-tag show.
 *
 *   tag_floor FOLDER [THREADS]
 *
 * With one thread (the default) the reads and the writing take turns in one thread. With more,
 * THREADS threads share the reads batch by batch while the main thread writes the finished
 * batches in name order, as a parallel show must. */
#define _POSIX_C_SOURCE 200809L /* openat, pread, dirfd, strdup */
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kTail = 128, kBatch = 256, kMaxThreads = 256 };

struct Listing {
  const char* path;
  int folder;
  char** names;
  size_t count;
  unsigned char (*tails)[kTail];
  unsigned char* tagged;
  size_t batches;
  atomic_size_t nextBatch;
  unsigned char* batchDone; /* guarded by lock */
  pthread_mutex_t lock;
  pthread_cond_t finished;
};

static int byName(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

/* The visible entries' names, sorted; NULL when memory runs out. */
static char** sortedNames(DIR* folder, size_t* count) {
  size_t capacity = 1024;
  char** names = malloc(capacity * sizeof *names);
  struct dirent* entry;
  *count = 0;
  while (names && (entry = readdir(folder)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    if (*count == capacity) names = realloc(names, (capacity *= 2) * sizeof *names);
    if (names) names[(*count)++] = strdup(entry->d_name);
  }
  if (names) qsort(names, *count, sizeof *names, byName);
  return names;
}

static void readTail(struct Listing* listing, size_t i) {
  const int fd = openat(listing->folder, listing->names[i], O_RDONLY);
  if (fd < 0) return;
  struct stat status;
  listing->tagged[i] = fstat(fd, &status) == 0 && status.st_size >= kTail &&
                       pread(fd, listing->tails[i], kTail, status.st_size - kTail) == kTail &&
                       memcmp(listing->tails[i] + 121, "KELMTAG", 7) == 0;
  close(fd);
}

static size_t batchEnd(const struct Listing* listing, size_t batch) {
  const size_t end = (batch + 1) * kBatch;
  return end < listing->count ? end : listing->count;
}

static void readBatch(struct Listing* listing, size_t batch) {
  for (size_t i = batch * kBatch; i < batchEnd(listing, batch); ++i) readTail(listing, i);
}

static long writeBatch(const struct Listing* listing, size_t batch) {
  long tagged = 0;
  for (size_t i = batch * kBatch; i < batchEnd(listing, batch); ++i) {
    if (!listing->tagged[i]) continue;
    ++tagged;
    fputs(listing->path, stdout);
    putchar('/');
    fputs(listing->names[i], stdout);
    putchar('\t');
    fwrite(listing->tails[i], 1, kTail, stdout);
    putchar('\n');
  }
  return tagged;
}

static void* reader(void* argument) {
  struct Listing* listing = argument;
  for (size_t batch; (batch = atomic_fetch_add(&listing->nextBatch, 1)) < listing->batches;) {
    readBatch(listing, batch);
    pthread_mutex_lock(&listing->lock);
    listing->batchDone[batch] = 1;
    pthread_cond_broadcast(&listing->finished);
    pthread_mutex_unlock(&listing->lock);
  }
  return NULL;
}

static void waitForBatch(struct Listing* listing, size_t batch) {
  pthread_mutex_lock(&listing->lock);
  while (!listing->batchDone[batch]) pthread_cond_wait(&listing->finished, &listing->lock);
  pthread_mutex_unlock(&listing->lock);
}

static long listAlone(struct Listing* listing) {
  long tagged = 0;
  for (size_t batch = 0; batch < listing->batches; ++batch) {
    readBatch(listing, batch);
    tagged += writeBatch(listing, batch);
  }
  return tagged;
}

static long listInThreads(struct Listing* listing, int threads) {
  pthread_t readers[kMaxThreads];
  int started = 0;
  while (started < threads && pthread_create(&readers[started], NULL, reader, listing) == 0) ++started;
  if (started == 0) return listAlone(listing);
  long tagged = 0;
  for (size_t batch = 0; batch < listing->batches; ++batch) {
    waitForBatch(listing, batch);
    tagged += writeBatch(listing, batch);
  }
  for (int i = 0; i < started; ++i) pthread_join(readers[i], NULL);
  return tagged;
}

int main(int argc, char** argv) {
  const int threads = argc == 3 ? atoi(argv[2]) : 1;
  if ((argc != 2 && argc != 3) || threads < 1 || threads > kMaxThreads) return 2;
  DIR* folder = opendir(argv[1]);
  if (!folder) return 1;
  struct Listing listing = {.path = argv[1], .folder = dirfd(folder)};
  listing.names = sortedNames(folder, &listing.count);
  listing.batches = (listing.count + kBatch - 1) / kBatch;
  listing.tails = malloc((listing.count + 1) * sizeof *listing.tails);
  listing.tagged = calloc(listing.count + 1, 1);
  listing.batchDone = calloc(listing.batches + 1, 1);
  if (!listing.names || !listing.tails || !listing.tagged || !listing.batchDone) return 1;
  pthread_mutex_init(&listing.lock, NULL);
  pthread_cond_init(&listing.finished, NULL);
  static char out[1 << 20];
  setvbuf(stdout, out, _IOFBF, sizeof out);
  const long tagged = threads == 1 ? listAlone(&listing) : listInThreads(&listing, threads);
  printf("%ld\n", tagged);
  return 0;
}
