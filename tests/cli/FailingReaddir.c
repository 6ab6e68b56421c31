// Loaded with LD_PRELOAD into velmora-tag: listing the folder VELMORA_FAILING_FOLDER names fails
// with EIO once VELMORA_FAILING_AFTER entries (not counting "." and "..") have been handed out,
// as a flaky share's listing does.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int isTarget(DIR* folder) {
  const char* target = getenv("VELMORA_FAILING_FOLDER");
  struct stat open, named;
  return target && fstat(dirfd(folder), &open) == 0 && stat(target, &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

static int isDots(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// The entries handed out from the target folder so far, over every opening of it.
static int handedOut;

static void* failing(DIR* folder, void* (*real)(DIR*)) {
  const char* after = getenv("VELMORA_FAILING_AFTER");
  if (!isTarget(folder)) return real(folder);
  if (handedOut >= (after ? atoi(after) : 0)) {
    errno = EIO;
    return NULL;
  }
  struct dirent* entry = real(folder);
  if (entry && !isDots(entry->d_name)) ++handedOut;
  return entry;
}

struct dirent* readdir(DIR* folder) {
  static void* (*real)(DIR*);
  if (!real) real = (void* (*)(DIR*))dlsym(RTLD_NEXT, "readdir");
  return failing(folder, real);
}

struct dirent64* readdir64(DIR* folder) {
  static void* (*real)(DIR*);
  if (!real) real = (void* (*)(DIR*))dlsym(RTLD_NEXT, "readdir64");
  return failing(folder, real);
}
