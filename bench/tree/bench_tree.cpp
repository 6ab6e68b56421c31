// Expands and collapses one folder of N empty files in the folder tree and compares the times with
// the floor, a readdir plus lstat of every entry of the same folder. Each N runs in a fresh process
// of this program, so that resident memory is not blurred by an earlier run; the summary lines come
// last, one per N:  N=100000 floor_ms=240.5 expand_ms=812.0 collapse_ms=64.2 rss_kib_per_entry=0.25
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TreeHarness.h"

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr int kRounds = 3;
constexpr const char* kExtensions[] = {".avi", ".mkv", ".mp4", ".txt", ".jpg", ".png", ".mp3", ".srt", ".nfo", ""};
constexpr const char* kFolderName = "files";
// One file of each kind, listed before measuring: the icons and the type tables they load are
// paid once per process, not per entry.
constexpr const char* kWarmUpFolderName = "warm-up";

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Lets the control finish what it deferred, so that resident memory counts all of an expansion.
void settle() {
  MSG message;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The services read the home and desktop folders on first use: point both at the scratch folder.
std::string prepareDesktop(const std::string& scratch, int count) {
  const std::string desktop = scratch + "/Desktop";
  const std::string folder = desktop + "/" + kFolderName;
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(scratch + "/.config");
  std::ofstream(scratch + "/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
  setenv("HOME", scratch.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch + "/.config").c_str(), 1);
  for (int i = 0; i < count; ++i) {
    const std::string name = "clip" + std::to_string(i) + kExtensions[static_cast<std::size_t>(i) % std::size(kExtensions)];
    std::ofstream(folder + "/" + name);
  }
  const std::string warmUp = desktop + "/" + kWarmUpFolderName;
  std::filesystem::create_directories(warmUp);
  for (const char* extension : kExtensions) std::ofstream(warmUp + "/clip" + extension);
  return folder;
}

double floorMilliseconds(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  struct stat status {};
  std::string path = folder + "/";
  const std::size_t prefix = path.size();
  while (const dirent* entry = readdir(dir)) {
    path.resize(prefix);
    path += entry->d_name;
    lstat(path.c_str(), &status);
  }
  closedir(dir);
  return millisecondsSince(start);
}

// Names and kinds as the listing gives them, no status call: the floor the expand goal counts in.
double readdirOnlyMilliseconds(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  while (readdir(dir) != nullptr) {
  }
  closedir(dir);
  return millisecondsSince(start);
}

// One N in this process: prints the phases, then the summary line.
int runOne(int count) {
  char scratchTemplate[] = "/tmp/bench_tree.XXXXXX";
  const std::string scratch = mkdtemp(scratchTemplate);
  const std::string folder = prepareDesktop(scratch, count);

  CFolderTreeCtrl tree;
  TreeHarness harness(tree);
  HTREEITEM warmUp = harness.open(harness.desktop(), {kWarmUpFolderName});
  if (warmUp == nullptr) return 1;
  harness.expand(warmUp);
  harness.collapse(warmUp);
  // Opening lists the desktop again, which replaces the warm-up item.
  HTREEITEM item = harness.open(harness.desktop(), {kFolderName});
  if (item == nullptr) return 1;

  double floorMs = 1e300;
  double expandMs = 1e300;
  double collapseMs = 1e300;
  double rssPerEntry = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double floorRound = floorMilliseconds(folder);
    const long before = residentKiB();
    auto start = std::chrono::steady_clock::now();
    harness.expand(item);
    const double expanded = millisecondsSince(start);
    settle();
    const long after = residentKiB();
    const int images = harness.imageCount();
    start = std::chrono::steady_clock::now();
    harness.collapse(item);
    const double collapsed = millisecondsSince(start);
    std::printf("N=%d round %d: floor %.1f ms, expand %.1f ms (%d images, resident %ld KiB), collapse %.1f ms\n", count,
                round, floorRound, expanded, images, after, collapsed);
    if (round == 0) rssPerEntry = static_cast<double>(after - before) / count;
    floorMs = std::min(floorMs, floorRound);
    expandMs = std::min(expandMs, expanded);
    collapseMs = std::min(collapseMs, collapsed);
  }
  double readdirMs = 1e300;
  for (int round = 0; round < kRounds; ++round) readdirMs = std::min(readdirMs, readdirOnlyMilliseconds(folder));
  std::printf("N=%d readdir-only %.1f ms: expand %.1fx of it\n", count, readdirMs, expandMs / readdirMs);
  std::printf("N=%d floor_ms=%.1f expand_ms=%.1f collapse_ms=%.1f rss_kib_per_entry=%.2f\n", count, floorMs, expandMs,
              collapseMs, rssPerEntry);
  std::filesystem::remove_all(scratch);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc == 3 && std::string(argv[1]) == "--one") {
    const int result = runOne(std::atoi(argv[2]));
    // The figures are out; skip the services' exit-time teardown, which is not what is measured.
    std::fflush(stdout);
    std::_Exit(result);
  }

  std::vector<std::string> summaries;
  for (int count : kSizes) {
    const std::string command = std::string("'") + argv[0] + "' --one " + std::to_string(count);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return 1;
    char line[512];
    while (std::fgets(line, sizeof(line), child) != nullptr) {
      const std::string text(line);
      if (text.find("floor_ms=") != std::string::npos) {
        summaries.push_back(text);
      } else {
        std::fputs(line, stdout);
      }
    }
    if (pclose(child) != 0) return 1;
  }
  for (const std::string& summary : summaries) std::fputs(summary.c_str(), stdout);
  return 0;
}
