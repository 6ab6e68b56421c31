#include "BenchDesktop.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string g_scratch;

}  // namespace

// The services read the home and desktop folders on first use: point both at a scratch folder.
std::string BenchDesktop::prepare(const std::string& folderName, const std::string& warmUpName, int count) {
  char scratchTemplate[] = "/tmp/bench_tree.XXXXXX";
  g_scratch = mkdtemp(scratchTemplate);
  const std::string desktop = g_scratch + "/Desktop";
  const std::string folder = desktop + "/" + folderName;
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(g_scratch + "/.config");
  std::ofstream(g_scratch + "/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
  setenv("HOME", g_scratch.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_scratch + "/.config").c_str(), 1);
  // The 0 keeps a platform already set in the environment, while the 1 above replaces the old
  // value.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (int i = 0; i < count; ++i) std::ofstream(folder + "/" + fileName(i));
  const std::string warmUp = desktop + "/" + warmUpName;
  std::filesystem::create_directories(warmUp);
  for (const char* extension : kExtensions) std::ofstream(warmUp + "/clip" + extension);
  return folder;
}

void BenchDesktop::remove() { std::filesystem::remove_all(g_scratch); }

// What the allocator has handed out and not had back: resident memory also counts what it keeps
// for later, which says nothing of what the tree holds.
const char* const BenchDesktop::kInUseMeaning = "heap in use";

long BenchDesktop::inUseKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long BenchDesktop::residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  // The second field counts resident pages, not bytes: 2560 pages of 4096 bytes give 10240 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
