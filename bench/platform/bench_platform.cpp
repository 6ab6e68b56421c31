// bench_platform: the tree-view control and image lists at folder sizes of 10,000 and 100,000, and
// the combo box filled with a hundredth of that (100 and 1,000 entries).
// Each operation's cost per item should stay flat between the two sizes (ratio <= 1.5), and
// 100,000 items with two icons each should add at most 64 MiB of resident memory. Runs offscreen.
// After a warm-up round at both sizes, each round runs both sizes, the larger first every other
// round; each ratio is the median of the rounds' own ratios.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "PairedSamples.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kTreeId = 1029;
constexpr int kComboId = 1030;
constexpr int kComboShare = 100;
constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kRounds = 7;
constexpr double kFlat = 1.5;

// Nanoseconds per item of each operation at one size, in the order they ran.
using Costs = std::vector<std::pair<std::string, double>>;

INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Lets the control finish what it deferred (the model reset and the view's layout).
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

double nsPerItem(int n, const std::function<void()>& work) { return PairedSamples::seconds(work) * 1e9 / n; }

// A tree operation's calls alone, and the calls with what the control deferred until the event
// loop runs (the model reset, the view's layout), which costs about the same at any size and so
// would hide how the calls grow.
void measureTreeOperation(Costs& costs, const std::string& op, int n, const std::function<void()>& work) {
  const double calls = nsPerItem(n, work);
  costs.push_back({op, calls});
  costs.push_back({op + " +settle", calls + nsPerItem(n, settle)});
}

double residentMib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

HTREEITEM insertItem(HWND tree, HTREEITEM parent, const char* text, int image, int selectedImage) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<char*>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM nextItem(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void benchTree(HWND tree, int n, Costs& measures) {
  HTREEITEM folder = insertItem(tree, TVI_ROOT, "folder", 0, 0);
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
  settle();
  const std::vector<std::string> names = [n] {
    std::vector<std::string> all;
    for (int i = 0; i < n; ++i) all.push_back("clip " + std::to_string(i) + ".avi");
    return all;
  }();
  measureTreeOperation(measures, "tree_insert", n, [&] {
    for (const std::string& name : names) insertItem(tree, folder, name.c_str(), 4, 5);
  });
  int walked = 0;
  measures.push_back({"tree_walk", nsPerItem(n, [&] {
                        for (HTREEITEM child = nextItem(tree, folder, TVGN_CHILD); child;
                             child = nextItem(tree, child, TVGN_NEXT))
                          ++walked;
                      })});
  if (walked != n) std::fprintf(stderr, "walked %d of %d items\n", walked, n);
  // The folder tree's collapse: delete the first child until none is left.
  measureTreeOperation(measures, "tree_delete", n, [&] {
    while (HTREEITEM child = nextItem(tree, folder, TVGN_CHILD))
      SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
  });
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

// Two entries per item, as the folder tree keeps them: 200,000 entries for 100,000 items. The cost
// is per entry.
void benchImageList(HICON icon, int n, Costs& measures) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 50, 50);
  const int entries = 2 * n;
  measures.push_back({"imagelist_append", nsPerItem(entries, [&] {
                        for (int i = 0; i < entries; ++i) ImageList_ReplaceIcon(list, -1, icon);
                      })});
  // Removing the first entry each time: every later entry moves down by one.
  measures.push_back({"imagelist_remove", nsPerItem(entries, [&] {
                        for (int i = 0; i < entries; ++i) ImageList_Remove(list, 0);
                      })});
  ImageList_Destroy(list);
}

// 100,000 items, each appending its own normal and open icon, as the folder tree inserts files,
// in a process that has not yet held as many.
double memoryOfItemsWithIcons(HWND tree, const char* file, int n) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 50, 50);
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
  HTREEITEM folder = insertItem(tree, TVI_ROOT, "folder", 0, 0);
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
  settle();
  const double before = residentMib();
  for (int i = 0; i < n; ++i) {
    const std::string name = "clip " + std::to_string(i) + ".avi";
    SHFILEINFOA closed{}, open{};
    SHGetFileInfoA(file, 0, &closed, sizeof closed, SHGFI_ICON | SHGFI_SMALLICON);
    SHGetFileInfoA(file, 0, &open, sizeof open, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_OPENICON);
    const int image = ImageList_ReplaceIcon(list, -1, closed.hIcon);
    const int selected = ImageList_ReplaceIcon(list, -1, open.hIcon);
    DestroyIcon(closed.hIcon);
    DestroyIcon(open.hIcon);
    insertItem(tree, folder, name.c_str(), image, selected);
  }
  settle();
  const double added = residentMib() - before;
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  ImageList_Destroy(list);
  return added;
}

// CB_ADDSTRING until the box holds n entries, then CB_RESETCONTENT.
void benchComboBox(HWND combo, int n, Costs& measures) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("Genre " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x'));
  measures.push_back({"combo_add (/100)", nsPerItem(n, [&] {
                        for (const std::string& name : names)
                          SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
                      })});
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
}

struct Controls {
  HWND tree;
  HWND combo;
  HICON icon;
};

Costs costsAt(const Controls& controls, int n) {
  Costs costs;
  benchTree(controls.tree, n, costs);
  benchImageList(controls.icon, n, costs);
  benchComboBox(controls.combo, n / kComboShare, costs);
  return costs;
}

// Per operation, the cost per item at the small size (the floor) paired with that at the large one.
std::vector<std::pair<std::string, PairedSamples>> compareSizes(const Controls& controls) {
  costsAt(controls, kSmall);
  costsAt(controls, kLarge);
  std::vector<std::pair<std::string, PairedSamples>> bySize;
  for (int round = 0; round < kRounds; ++round) {
    const bool largeFirst = round % 2 != 0;
    const Costs first = costsAt(controls, largeFirst ? kLarge : kSmall);
    const Costs second = costsAt(controls, largeFirst ? kSmall : kLarge);
    const Costs& small = largeFirst ? second : first;
    const Costs& large = largeFirst ? first : second;
    if (bySize.empty())
      for (const auto& [op, cost] : small) bySize.push_back({op, {}});
    for (std::size_t i = 0; i < small.size(); ++i) bySize[i].second.add(small[i].second, large[i].second);
  }
  return bySize;
}

void report(const std::vector<std::pair<std::string, PairedSamples>>& bySize, double rssMib) {
  std::printf("Windows services on Linux: per-item cost at %d items against that at %d (/100: a hundredth of "
              "that), %d paired rounds after a warm-up round:\n",
              kLarge, kSmall, bySize.front().second.rounds());
  for (const auto& [op, samples] : bySize) {
    const double ratio = samples.ratioMedian();
    // The deferred work's fixed cost weighs ten times as much per item at the small size, so a
    // goal on that ratio could hardly fail: it is shown, and the calls alone are judged.
    const bool deferredCounted = op.ends_with(" +settle");
    std::printf("  %-22s %8.0f ns -> %8.0f ns  ratio %.2f %s\n", op.c_str(), samples.floorMedian(),
                samples.measuredMedian(), ratio,
                deferredCounted      ? "(no goal: the deferred work costs the same at any size)"
                : ratio <= kFlat ? "(flat: goal <= 1.5)"
                                 : "(NOT FLAT: goal <= 1.5)");
  }
  std::printf("  %d items with two icons each, measured once in a fresh process: %.1f MiB resident %s\n", kLarge,
              rssMib, rssMib <= 64 ? "(goal <= 64 MiB)" : "(OVER the 64 MiB goal)");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(300), nullptr, quietDialog, 0);
  HWND tree = GetDlgItem(dialog, kTreeId);
  HWND combo = GetDlgItem(dialog, kComboId);
  HICON icon = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
  if (!tree || !combo || !icon) {
    std::fprintf(stderr, "bench_platform: no tree-view control, combo box or shell icon\n");
    return 1;
  }
  ShowWindow(dialog, SW_SHOW);
  // Memory first: after the timed runs the allocator would serve it from what they freed.
  const double rss = memoryOfItemsWithIcons(tree, argv[0], kLarge);
  report(compareSizes({tree, combo, icon}), rss);
  DestroyIcon(icon);
  DestroyWindow(dialog);
  return 0;
}
