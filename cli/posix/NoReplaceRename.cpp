#include "NoReplaceRename.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace velmora {

namespace {

// How a file system renames without replacing: the kernel's flag, else a link, else a claim.
enum class Way { Flag, Link, Claim };

std::mutex g_waysMutex;
std::unordered_map<dev_t, Way> g_ways;  // by device; a file system not met yet has the flag

Way wayOf(dev_t device) {
  std::lock_guard lock(g_waysMutex);
  const auto found = g_ways.find(device);
  return found == g_ways.end() ? Way::Flag : found->second;
}

void learn(dev_t device, Way way) {
  std::lock_guard lock(g_waysMutex);
  g_ways[device] = way;
}

using Node = NoReplaceRename::Node;

int nodeAt(int folder, const char* name, Node& node) {
  struct stat status;
  if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  node = {status.st_dev, status.st_ino};
  return 0;
}

bool isNodeAt(int folder, const char* name, const Node& node) {
  Node now;
  return nodeAt(folder, name, now) == 0 && now == node;
}

int byLink(int folder, const char* from, const char* to, const Node& source);
int byClaim(int folder, const char* from, const char* to, const Node& source);

int byFlag(int folder, const char* from, const char* to, const Node& source) {
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  // Within one folder, only a file system without the flag answers so.
  if (error != EINVAL && error != ENOSYS) return error;
  learn(source.device, Way::Link);
  return byLink(folder, from, to, source);
}

// FAT refuses a link with EPERM, a FUSE file system without the call with ENOSYS.
bool linksMissing(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

// Under both names now: the old one goes, unless another file took it meanwhile.
int dropOldName(int folder, const char* from, const char* to, const Node& source) {
  if (!isNodeAt(folder, from, source) || ::unlinkat(folder, from, 0) == 0) return 0;
  const int error = errno;
  // Back to the old name alone; should that fail too, the file keeps both names and loses nothing.
  if (isNodeAt(folder, to, source)) ::unlinkat(folder, to, 0);
  return error;
}

int byLink(int folder, const char* from, const char* to, const Node& source) {
  if (::linkat(folder, from, folder, to, 0) == 0) return dropOldName(folder, from, to, source);
  const int error = errno;
  if (!linksMissing(error)) return error;
  learn(source.device, Way::Claim);
  return byClaim(folder, from, to, source);
}

// An empty file under `name` that no other program has: EEXIST when any file has the name.
int claim(int folder, const char* name, Node& placeholder) {
  const int descriptor = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return errno;
  struct stat status;
  const int error = ::fstat(descriptor, &status) == 0 ? 0 : errno;
  ::close(descriptor);
  if (error) {
    ::unlinkat(folder, name, 0);
    return error;
  }
  placeholder = {status.st_dev, status.st_ino};
  return 0;
}

// The rename replaces only the placeholder: between the check and the rename another program
// could still rename a file over it, the one window a file system without the flag leaves.
int byClaim(int folder, const char* from, const char* to, const Node& source) {
  Node placeholder;
  if (const int error = claim(folder, to, placeholder)) return error;
  if (!isNodeAt(folder, to, placeholder)) return EEXIST;
  if (::renameat(folder, from, folder, to) == 0) return 0;
  const int error = errno;
  // A network file system can fail a rename it made, its answer lost.
  if (isNodeAt(folder, to, source)) return 0;
  if (isNodeAt(folder, to, placeholder)) ::unlinkat(folder, to, 0);
  return error;
}

int renameOnce(int folder, const char* from, const char* to, const Node& source) {
  switch (wayOf(source.device)) {
    case Way::Flag: return byFlag(folder, from, to, source);
    case Way::Link: return byLink(folder, from, to, source);
    case Way::Claim: break;
  }
  return byClaim(folder, from, to, source);
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view folderPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Whether the folder holds an entry spelled exactly as the last name of `path`; when the folder
// cannot be read, it is taken to hold one.
bool holdsEntry(int folder, const char* path) {
  const std::string parent(folderPart(path));
  const char* name = path + parent.size();
  const int descriptor = ::openat(folder, parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = descriptor < 0 ? nullptr : ::fdopendir(descriptor);
  if (!entries) {
    if (descriptor >= 0) ::close(descriptor);
    return true;
  }
  bool found = false;
  while (const dirent* entry = found ? nullptr : ::readdir(entries)) found = std::strcmp(entry->d_name, name) == 0;
  ::closedir(entries);
  return found;
}

// `to` resolves to the file itself though no entry is spelled so: a file system that ignores
// case. FUSE gives each spelling a node of its own, so there a spelling that differs from the
// name in ASCII case alone counts too (every such file system ignores at least that).
bool isOwnOtherSpelling(int folder, const char* from, const char* to, const Node& source, const Node& target) {
  return std::strcmp(from, to) != 0 && (target == source || equalIgnoringAsciiCase(from, to)) &&
         !holdsEntry(folder, to);
}

int moveBack(int folder, const std::string& step, const char* from, const Node& source, int error) {
  // Should the old name be taken meanwhile, the file stays under the step's name, whole.
  static_cast<void>(renameOnce(folder, step.c_str(), from, source));
  return error;
}

// Where both spellings are one node, the kernel takes the rename for no change, so the file goes
// through a free name; should `to` name another file once this one left it, it is taken.
int renameThroughStep(int folder, const char* from, const char* to, const Node& source) {
  constexpr int kTries = 16;
  const std::string stepStart = std::string(folderPart(to)) + ".velmora-rename-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const std::string step = stepStart + std::to_string(attempt);
    const int error = renameOnce(folder, from, step.c_str(), source);
    if (error == EEXIST) continue;
    if (error) return error;
    Node other;
    if (nodeAt(folder, to, other) == 0 && other != source) return moveBack(folder, step, from, source, EEXIST);
    if (const int late = renameOnce(folder, step.c_str(), to, source)) return moveBack(folder, step, from, source, late);
    return 0;
  }
  return EEXIST;
}

// FUSE gives each spelling a node of its own, so the kernel hands the rename on and the file
// system changes the case; what the new spelling names is the file itself, so nothing is replaced.
// (Through a free name instead, the kernel would still take the new spelling for the old file.)
int renameToOwnSpelling(int folder, const char* from, const char* to, const Node& source, const Node& target) {
  if (target == source) return renameThroughStep(folder, from, to, source);
  return ::renameat(folder, from, folder, to) == 0 ? 0 : errno;
}

}  // namespace

int NoReplaceRename::rename(int folder, const char* from, const char* to, const Node& source) {
  const int error = renameOnce(folder, from, to, source);
  Node target;
  if (error == EEXIST && nodeAt(folder, to, target) == 0 && isOwnOtherSpelling(folder, from, to, source, target))
    return renameToOwnSpelling(folder, from, to, source, target);
  return error;
}

bool NoReplaceRename::takenByAnother(int folder, const char* from, const char* to) {
  Node source, target;
  if (nodeAt(folder, to, target) != 0) return false;
  return nodeAt(folder, from, source) != 0 || !isOwnOtherSpelling(folder, from, to, source, target);
}

}  // namespace velmora
