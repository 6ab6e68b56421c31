/* A file system in memory that loses, when it is "unplugged", every change not flushed to it:
 * what a disk with a write cache does on a power cut. Each file keeps two states, the one every
 * call sees and the one the last fsync or fdatasync of it made durable (its attributes, the
 * killed writer's note among them, go with fsync only, as fdatasync need not carry them).
 *
 *   unpluggable_fs MOUNTPOINT [FUSE OPTIONS]   (UnpluggableMount mounts it for a test)
 *
 * Creating these names in the root is the control panel, never a file:
 *   .unplug       every file goes back to its durable state at once
 *   .cut-after-N  the same after N more changing calls; until .replug each later call then fails
 *                 with EIO, as a disk that is gone does
 *   .replug       ends that
 * The root is flat: files only. Nothing is cached by the kernel, so every read sees this state. */
#define FUSE_USE_VERSION 31
#include <errno.h>
#include <fuse.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

enum { kMaxFiles = 64, kMaxNotes = 4, kNameSize = 256, kNoteSize = 512 };

struct Note {
  char name[kNameSize];
  char value[kNoteSize];
  size_t size; /* 0: the slot is free */
};

struct State {
  char* bytes;
  size_t size;
  struct Note notes[kMaxNotes];
};

struct File {
  char name[kNameSize]; /* empty: the slot is free */
  mode_t mode;
  struct timespec modified, changed;
  struct State now, durable;
};

static struct File files[kMaxFiles];
static long changesBeforeCut = -1; /* -1: no cut planned */
static int unplugged;

static void copyState(struct State* to, const struct State* from) {
  char* bytes = malloc(from->size ? from->size : 1);
  if (!bytes) return;
  memcpy(bytes, from->bytes, from->size);
  free(to->bytes);
  *to = *from;
  to->bytes = bytes;
}

static void unplug(void) {
  for (int i = 0; i < kMaxFiles; ++i)
    if (files[i].name[0]) copyState(&files[i].now, &files[i].durable);
}

/* Every changing call passes here first: a planned cut comes after its count of them. */
static int change(void) {
  if (unplugged) return -EIO;
  if (changesBeforeCut > 0 && --changesBeforeCut == 0) {
    unplug();
    unplugged = 1;
    changesBeforeCut = -1;
    return -EIO;
  }
  return 0;
}

static struct File* find(const char* path) {
  for (int i = 0; i < kMaxFiles; ++i)
    if (files[i].name[0] && strcmp(files[i].name, path + 1) == 0) return &files[i];
  return NULL;
}

static void touch(struct File* file, int contents) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  file->changed = now;
  if (contents) file->modified = now;
}

static int getAttributes(const char* path, struct stat* status, struct fuse_file_info* info) {
  (void)info;
  memset(status, 0, sizeof *status);
  if (strcmp(path, "/") == 0) {
    status->st_mode = S_IFDIR | 0777;
    status->st_nlink = 2;
    return 0;
  }
  if (path[1] == '.') return -ENOENT; /* the control panel is reached while unplugged too */
  if (unplugged) return -EIO;
  const struct File* file = find(path);
  if (!file) return -ENOENT;
  status->st_mode = S_IFREG | file->mode;
  status->st_nlink = 1;
  status->st_size = (off_t)file->now.size;
  status->st_ino = (ino_t)(file - files + 2);
  status->st_mtim = file->modified;
  status->st_ctim = file->changed;
  status->st_atim = file->modified;
  return 0;
}

static int readFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* info,
                      enum fuse_readdir_flags flags) {
  (void)offset, (void)info, (void)flags;
  if (strcmp(path, "/") != 0) return -ENOTDIR;
  fill(buffer, ".", NULL, 0, 0);
  fill(buffer, "..", NULL, 0, 0);
  for (int i = 0; i < kMaxFiles; ++i)
    if (files[i].name[0]) fill(buffer, files[i].name, NULL, 0, 0);
  return 0;
}

static int control(const char* name) {
  if (strcmp(name, ".unplug") == 0) {
    unplug();
    return 1;
  }
  if (strcmp(name, ".replug") == 0) {
    unplugged = 0;
    changesBeforeCut = -1;
    return 1;
  }
  if (strncmp(name, ".cut-after-", 11) == 0) {
    changesBeforeCut = atol(name + 11);
    return 1;
  }
  return 0;
}

/* A new file is durable at once, empty, so that a test's own setting up survives a cut. */
static int create(const char* path, mode_t mode, struct fuse_file_info* info) {
  info->direct_io = 1;
  if (control(path + 1)) return -EEXIST;
  if (unplugged) return -EIO;
  for (int i = 0; i < kMaxFiles; ++i) {
    if (files[i].name[0]) continue;
    memset(&files[i], 0, sizeof files[i]);
    strncpy(files[i].name, path + 1, kNameSize - 1);
    files[i].mode = mode & 07777;
    touch(&files[i], 1);
    return 0;
  }
  return -ENOSPC;
}

static int openFile(const char* path, struct fuse_file_info* info) {
  info->direct_io = 1;
  if (unplugged) return -EIO;
  return find(path) ? 0 : -ENOENT;
}

static int readFile(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* info) {
  (void)info;
  if (unplugged) return -EIO;
  const struct File* file = find(path);
  if (!file) return -ENOENT;
  if ((size_t)offset >= file->now.size) return 0;
  if (size > file->now.size - (size_t)offset) size = file->now.size - (size_t)offset;
  memcpy(buffer, file->now.bytes + offset, size);
  return (int)size;
}

static int resize(struct File* file, size_t size) {
  char* bytes = realloc(file->now.bytes, size ? size : 1);
  if (!bytes) return -ENOMEM;
  if (size > file->now.size) memset(bytes + file->now.size, 0, size - file->now.size);
  file->now.bytes = bytes;
  file->now.size = size;
  touch(file, 1);
  return 0;
}

static int writeFile(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* info) {
  (void)info;
  struct File* file = find(path);
  const int cut = change();
  if (cut) return cut;
  if (!file) return -ENOENT;
  if ((size_t)offset + size > file->now.size) {
    const int error = resize(file, (size_t)offset + size);
    if (error) return error;
  }
  memcpy(file->now.bytes + offset, buffer, size);
  touch(file, 1);
  return (int)size;
}

static int truncateFile(const char* path, off_t size, struct fuse_file_info* info) {
  (void)info;
  struct File* file = find(path);
  const int cut = change();
  if (cut) return cut;
  return file ? resize(file, (size_t)size) : -ENOENT;
}

static int flushToDisk(const char* path, int dataOnly, struct fuse_file_info* info) {
  (void)info;
  struct File* file = find(path);
  const int cut = change();
  if (cut) return cut;
  if (!file) return -ENOENT;
  struct Note notes[kMaxNotes];
  memcpy(notes, file->durable.notes, sizeof notes);
  copyState(&file->durable, &file->now);
  if (dataOnly) memcpy(file->durable.notes, notes, sizeof notes);
  return 0;
}

static struct Note* noteNamed(struct File* file, const char* name) {
  for (int i = 0; i < kMaxNotes; ++i)
    if (file->now.notes[i].size && strcmp(file->now.notes[i].name, name) == 0) return &file->now.notes[i];
  return NULL;
}

static int setNote(const char* path, const char* name, const char* value, size_t size, int flags) {
  (void)flags;
  struct File* file = find(path);
  const int cut = change();
  if (cut) return cut;
  if (!file) return -ENOENT;
  if (size == 0 || size > kNoteSize) return -ENOSPC;
  struct Note* note = noteNamed(file, name);
  for (int i = 0; !note && i < kMaxNotes; ++i)
    if (!file->now.notes[i].size) note = &file->now.notes[i];
  if (!note) return -ENOSPC;
  strncpy(note->name, name, kNameSize - 1);
  memcpy(note->value, value, size);
  note->size = size;
  touch(file, 0);
  return 0;
}

static int getNote(const char* path, const char* name, char* value, size_t size) {
  if (unplugged) return -EIO;
  struct File* file = find(path);
  if (!file) return -ENOENT;
  const struct Note* note = noteNamed(file, name);
  if (!note) return -ENODATA;
  if (size == 0) return (int)note->size;
  if (size < note->size) return -ERANGE;
  memcpy(value, note->value, note->size);
  return (int)note->size;
}

static int removeNote(const char* path, const char* name) {
  struct File* file = find(path);
  const int cut = change();
  if (cut) return cut;
  if (!file) return -ENOENT;
  struct Note* note = noteNamed(file, name);
  if (!note) return -ENODATA;
  note->size = 0;
  touch(file, 0);
  return 0;
}

static int setTimes(const char* path, const struct timespec times[2], struct fuse_file_info* info) {
  (void)info;
  struct File* file = find(path);
  const int cut = change();
  if (cut) return cut;
  if (!file) return -ENOENT;
  touch(file, 0);
  if (times[1].tv_nsec != UTIME_OMIT) file->modified = times[1];
  return 0;
}

static int removeFile(const char* path) {
  struct File* file = find(path);
  if (!file) return -ENOENT;
  free(file->now.bytes);
  free(file->durable.bytes);
  memset(file, 0, sizeof *file);
  return 0;
}

static void* start(struct fuse_conn_info* connection, struct fuse_config* config) {
  (void)connection;
  config->entry_timeout = config->attr_timeout = config->negative_timeout = 0;
  config->direct_io = 1;
  config->use_ino = 1;
  return NULL;
}

static const struct fuse_operations operations = {
    .init = start,
    .getattr = getAttributes,
    .readdir = readFolder,
    .create = create,
    .open = openFile,
    .read = readFile,
    .write = writeFile,
    .truncate = truncateFile,
    .fsync = flushToDisk,
    .setxattr = setNote,
    .getxattr = getNote,
    .removexattr = removeNote,
    .utimens = setTimes,
    .unlink = removeFile,
};

int main(int argc, char** argv) { return fuse_main(argc, argv, &operations, NULL); }
