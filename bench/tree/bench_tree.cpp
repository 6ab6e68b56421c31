// Expands and collapses one folder of N empty files in the folder tree, shown as a user sees it,
// and compares the expansion with two floors over the same folder: a readdir plus lstat of every
// entry, and a readdir alone (what `ls -f` does). An expansion or a collapse is timed until the
// tree is idle and painted: what the control defers to the event loop is part of it. After a
// warm-up round, which alone measures memory (the first expansion, and the collapse after it),
// each round runs the floors and the tree, the tree first every other round; each ratio is the
// median of the rounds' own ratios. Each N runs in a fresh process of this program, so
// that resident memory is not blurred by an earlier run; the summary lines come last, one per N.
// Then the Down key moves the cursor through the expanded folder, each press timed with what it
// leaves to the event loop: a move must cost the same in a folder of any size.
#include <cstdio>  // popen: MinGW's names it too
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "BenchDesktop.h"
#include "FolderFloors.h"
#include "PairedSamples.h"
#include "TreeHarness.h"

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr int kRounds = 7;
// Expansion of the largest folder against the readdir-only floor.
constexpr int kGoalSize = 100000;
constexpr double kGoalRatio = 3.0;
// Memory after the collapse against before the expansion.
constexpr double kGoalMemoryRatio = 1.1;
constexpr int kKeyPresses = 51;
constexpr double kGoalKeyMs = 0.5;
constexpr const char* kFolderName = "files";
// One file of each kind, listed before measuring: the icons and the type tables they load are
// paid once per process, not per entry.
constexpr const char* kWarmUpFolderName = "warm-up";

// Lets the control finish what it deferred and paint, as the event loop would before the user
// sees the result.
void settle() {
  MSG message;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
}

// What the process holds at one moment, in KiB.
struct Footprint {
  long inUse = 0;
  long resident = 0;
};

Footprint footprint() { return {BenchDesktop::inUseKiB(), BenchDesktop::residentKiB()}; }

// Before the expansion, with the folder expanded and after its collapse.
struct Memory {
  Footprint before;
  Footprint expanded;
  Footprint collapsed;
};

// The times of one round, in milliseconds, and the memory the tree held.
struct Round {
  double readdirLstat = 0;
  double readdirOnly = 0;
  double expand = 0;
  double collapse = 0;
  Memory memory;
  int images = 0;
};

void timeTree(TreeHarness& harness, HTREEITEM item, Round& round) {
  round.memory.before = footprint();
  round.expand = PairedSamples::seconds([&] {
    harness.expand(item);
    settle();
  }) * 1e3;
  round.memory.expanded = footprint();
  round.images = harness.imageCount();
  round.collapse = PairedSamples::seconds([&] {
    harness.collapse(item);
    settle();
  }) * 1e3;
  round.memory.collapsed = footprint();
}

Round timeRound(TreeHarness& harness, HTREEITEM item, const std::string& folder, bool treeFirst) {
  Round round;
  if (treeFirst) timeTree(harness, item, round);
  round.readdirLstat = FolderFloors::readdirAndLstat(folder) * 1e3;
  round.readdirOnly = FolderFloors::readdirOnly(folder) * 1e3;
  if (!treeFirst) timeTree(harness, item, round);
  return round;
}

void printRatio(int count, const char* floor, const PairedSamples& samples, bool hasGoal) {
  std::printf("N=%d expand against %s, %d paired rounds: floor %.1f ms, expand %.1f ms, ratio %.2f", count, floor,
              samples.rounds(), samples.floorMedian(), samples.measuredMedian(), samples.ratioMedian());
  if (hasGoal && count == kGoalSize)
    std::printf(" (goal <= %.1f)%s", kGoalRatio, samples.ratioMedian() <= kGoalRatio ? "" : "  MISSED");
  std::printf("\n");
}

void printMemoryLine(int count, const char* meaning, long before, long expanded, long collapsed, bool hasGoal) {
  const double ratio = static_cast<double>(collapsed) / static_cast<double>(before);
  std::printf("N=%d memory (%s), first expansion: before %ld KiB, expanded %ld KiB, collapsed %ld KiB, "
              "collapsed/before %.2f",
              count, meaning, before, expanded, collapsed, ratio);
  if (hasGoal && count == kGoalSize)
    std::printf(" (goal <= %.2f)%s", kGoalMemoryRatio, ratio <= kGoalMemoryRatio ? "" : "  MISSED");
  std::printf("\n");
}

// The goal is the memory in use: what the system counts as resident also holds what the allocator
// keeps for later.
void printMemory(int count, const Memory& memory) {
  printMemoryLine(count, BenchDesktop::kInUseMeaning, memory.before.inUse, memory.expanded.inUse,
                  memory.collapsed.inUse, true);
  printMemoryLine(count, "resident", memory.before.resident, memory.expanded.resident, memory.collapsed.resident,
                  false);
}

void printRound(int count, const std::string& name, const Round& round) {
  std::printf("N=%d %s: readdir+lstat %.1f ms, readdir %.1f ms, expand %.1f ms (%d images), collapse %.1f ms\n", count,
              name.c_str(), round.readdirLstat, round.readdirOnly, round.expand, round.images, round.collapse);
}

// Times the rounds; the warm-up round's memory is the first expansion's, the one a user meets.
// Its times are shown too, as a user waits for them, but kept out of the medians.
void measure(TreeHarness& harness, HTREEITEM item, const std::string& folder, int count) {
  const Round warmUp = timeRound(harness, item, folder, true);
  printRound(count, "warm-up round", warmUp);
  PairedSamples againstLstat, againstReaddir;
  std::vector<double> collapses;
  for (int index = 0; index < kRounds; ++index) {
    const Round round = timeRound(harness, item, folder, index % 2 != 0);
    printRound(count, "round " + std::to_string(index), round);
    againstLstat.add(round.readdirLstat, round.expand);
    againstReaddir.add(round.readdirOnly, round.expand);
    collapses.push_back(round.collapse);
  }
  const Memory& memory = warmUp.memory;
  const double kibPerEntry = static_cast<double>(memory.expanded.inUse - memory.before.inUse) / count;
  printRatio(count, "readdir + lstat of every entry", againstLstat, false);
  printRatio(count, "readdir alone (ls -f)", againstReaddir, true);
  printMemory(count, memory);
  std::printf("N=%d rounds=%d readdir_lstat_ms=%.1f readdir_ms=%.1f expand_ms=%.1f collapse_ms=%.1f "
              "expand_vs_readdir_lstat=%.2f expand_vs_readdir=%.2f kib_per_entry=%.2f collapsed_vs_before=%.2f\n",
              count, kRounds, againstLstat.floorMedian(), againstReaddir.floorMedian(), againstLstat.measuredMedian(),
              PairedSamples::median(collapses), againstLstat.ratioMedian(), againstReaddir.ratioMedian(), kibPerEntry,
              static_cast<double>(memory.collapsed.inUse) / static_cast<double>(memory.before.inUse));
}

// The caret is on each file when the key moves it to the next, so a press is one move.
void measureKeys(TreeHarness& harness, HTREEITEM item, int count) {
  harness.expand(item);
  settle();
  const std::vector<HTREEITEM> files = harness.children(item);
  std::vector<double> presses;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kKeyPresses) && i + 1 < files.size(); ++i)
    presses.push_back(PairedSamples::seconds([&] { harness.pressKeyOn(files[i], VK_DOWN); }) * 1e3);
  const double median = PairedSamples::median(presses);
  std::printf("N=%d Down key, median of %zu presses: %.3f ms (goal <= %.1f)%s\n", count, presses.size(), median,
              kGoalKeyMs, median <= kGoalKeyMs ? "" : "  MISSED");
  harness.collapse(item);
}

// One N in this process: prints the rounds and the ratios, then the summary line.
int runOne(int count) {
  const std::string folder = BenchDesktop::prepare(kFolderName, kWarmUpFolderName, count);

  CFolderTreeCtrl tree;
  TreeHarness harness(tree);
  harness.show();
  HTREEITEM warmUp = harness.open(harness.desktop(), {kWarmUpFolderName});
  if (warmUp == nullptr) return 1;
  harness.expand(warmUp);
  harness.collapse(warmUp);
  // Opening lists the desktop again, which replaces the warm-up item.
  HTREEITEM item = harness.open(harness.desktop(), {kFolderName});
  if (item == nullptr) return 1;
  measure(harness, item, folder, count);
  measureKeys(harness, item, count);
  BenchDesktop::remove();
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

  // Sizes may be given, as under Wine, where 100,000 files take long to make.
  std::vector<int> sizes;
  for (int index = 1; index < argc; ++index) sizes.push_back(std::atoi(argv[index]));
  if (sizes.empty()) sizes.assign(std::begin(kSizes), std::end(kSizes));
  std::vector<std::string> summaries;
  for (int count : sizes) {
    // Double quotes: both sh and cmd.exe take them.
    const std::string command = "\"" + std::string(argv[0]) + "\" --one " + std::to_string(count);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return 1;
    char line[512];
    while (std::fgets(line, sizeof(line), child) != nullptr) {
      const std::string text(line);
      if (text.find(" rounds=") != std::string::npos) {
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
