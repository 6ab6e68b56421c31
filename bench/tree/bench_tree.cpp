// Expands and collapses one folder of N empty files in the folder tree and compares the times with
// the floor, a readdir plus lstat of every entry of the same folder. Each N runs in a fresh process
// of this program, so that resident memory is not blurred by an earlier run; the summary lines come
// last, one per N:  N=100000 floor_ms=240.5 expand_ms=812.0 collapse_ms=64.2 rss_kib_per_entry=0.25
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>
#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

#include "BenchSystem.h"
#include "TreeHarness.h"

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr int kRounds = 3;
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

// One N in this process: prints the phases, then the summary line.
int runOne(int count) {
  const std::string folder = bench::prepareDesktop(kFolderName, kWarmUpFolderName, count);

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
    const double floorRound = bench::floorMilliseconds(folder);
    const long before = bench::residentKiB();
    auto start = std::chrono::steady_clock::now();
    harness.expand(item);
    const double expanded = millisecondsSince(start);
    settle();
    const long after = bench::residentKiB();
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
  std::printf("N=%d floor_ms=%.1f expand_ms=%.1f collapse_ms=%.1f rss_kib_per_entry=%.2f\n", count, floorMs, expandMs,
              collapseMs, rssPerEntry);
  bench::removeDesktopFolders();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--one") {
    const int result = runOne(std::atoi(argv[2]));
    // The figures are out; skip the services' exit-time teardown, which is not what is measured.
    std::fflush(stdout);
    std::_Exit(result);
  }

  // The sizes to run may be given: under Wine the largest takes long.
  std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
  if (argc > 1) sizes.clear();
  for (int arg = 1; arg < argc; ++arg) sizes.push_back(std::atoi(argv[arg]));
  std::vector<std::string> summaries;
  for (int count : sizes) {
    // Double quotes serve both the POSIX shell and cmd.exe.
    const std::string command = std::string("\"") + argv[0] + "\" --one " + std::to_string(count);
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
