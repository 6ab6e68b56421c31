#include "kernel32/Drives.h"

#include <windows.h>

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

namespace winapi {
namespace {

constexpr std::array<std::string_view, 27> kPseudoFileSystems = {
    "proc",     "sysfs",    "cgroup",     "cgroup2",  "devtmpfs",    "tmpfs",    "overlay",
    "squashfs", "devpts",   "mqueue",     "debugfs",  "tracefs",     "securityfs", "pstore",
    "bpf",      "autofs",   "fusectl",    "configfs", "hugetlbfs",   "binfmt_misc", "nsfs",
    "ramfs",    "efivarfs", "rpc_pipefs", "selinuxfs", "fuse.portal", "fuse.gvfsd-fuse"};

bool isPseudo(const std::string& type) {
  return std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), type) != kPseudoFileSystems.end();
}

// mountinfo writes space, tab, newline and backslash as \ooo.
std::string unescapeOctal(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 4 <= field.size()) {
      text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

// udev writes unsafe label bytes in /dev/disk/by-label as \xHH.
std::string unescapeHex(const std::string& name) {
  std::string text;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "\\x") == 0 && i + 4 <= name.size()) {
      text += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      text += name[i];
    }
  }
  return text;
}

bool isFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// "36 35 98:0 /root /mnt rw - ext4 /dev/sda1 rw": the mount point is the fifth field, the type
// and the source follow the "-".
bool parseLine(const std::string& line, Mount& mount, std::string& type) {
  std::istringstream fields(line);
  std::string field, point;
  for (int i = 0; i < 5 && fields >> field; ++i) point = field;
  while (fields >> field && field != "-") {
  }
  if (!(fields >> type >> mount.source)) return false;
  mount.root = withSlash(unescapeOctal(point));
  mount.source = unescapeOctal(mount.source);
  return true;
}

void addUnique(std::vector<Mount>& volumes, const Mount& mount) {
  auto same = [&](const Mount& other) { return other.root == mount.root; };
  auto found = std::find_if(volumes.begin(), volumes.end(), same);
  if (found == volumes.end()) volumes.push_back(mount);
  else *found = mount;  // a later mount on the same point hides the earlier one
}

// The name of the /dev/disk/by-label link that leads to `source`, or empty.
std::string labelOfDevice(const std::string& source) {
  const std::string device = realPath(source);
  const std::string labels = "/dev/disk/by-label";
  DIR* dir = device.empty() ? nullptr : opendir(labels.c_str());
  if (!dir) return {};
  std::string label;
  for (const dirent* entry = readdir(dir); entry && label.empty(); entry = readdir(dir))
    if (entry->d_name[0] != '.' && realPath(labels + "/" + entry->d_name) == device) label = unescapeHex(entry->d_name);
  closedir(dir);
  return label;
}

}  // namespace

std::vector<Mount> Drives::storageVolumes() {
  std::vector<Mount> volumes{Mount{"/", ""}};
  std::ifstream table("/proc/self/mountinfo");
  std::string line, type;
  Mount mount;
  while (std::getline(table, line)) {
    if (!parseLine(line, mount, type)) continue;
    if (mount.root == "/") volumes.front() = mount;
    else if (!isPseudo(type) && isFolder(mount.root)) addUnique(volumes, mount);
  }
  return volumes;
}

std::string Drives::driveLabel(const std::string& root) {
  const std::vector<Mount> volumes = storageVolumes();
  auto drive = std::find_if(volumes.begin(), volumes.end(), [&](const Mount& m) { return m.root == root; });
  if (drive == volumes.end()) return {};
  const std::string label = labelOfDevice(drive->source);
  return label.empty() ? root : label;
}

}  // namespace winapi

// As many whole roots as fit, rather than nothing when one does not: a Linux machine may have more
// mounts than the caller's fixed buffer holds. The size needed when not even one fits.
DWORD WINAPI GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer) {
  std::string list;
  DWORD needed = 1;
  bool full = false;
  for (const winapi::Mount& volume : winapi::Drives::storageVolumes()) {
    needed += static_cast<DWORD>(volume.root.size() + 1);
    full = full || list.size() + volume.root.size() + 2 > bufferLength;
    if (!full) list.append(volume.root).push_back('\0');
  }
  if (list.empty()) {
    if (buffer && bufferLength > 0) buffer[0] = '\0';
    return needed;
  }
  std::copy(list.begin(), list.end(), buffer);
  buffer[list.size()] = '\0';
  return static_cast<DWORD>(list.size());
}
