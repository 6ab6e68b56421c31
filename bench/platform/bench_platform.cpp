// bench_platform: the tree-view control and image lists at folder sizes of 10,000 and 100,000.
// Each operation's cost per item should stay flat between the two sizes (ratio <= 1.5), and
// 100,000 items with two icons each should add at most 64 MiB of resident memory. Runs offscreen.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <QApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTreeId = 1029;
constexpr int kSizes[] = {10000, 100000};

struct Measure {
  std::string op;
  int n;
  double nsPerItem;
};

INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Lets the control finish what it deferred (the model reset and the view's layout).
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

double nsPerItem(int n, const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  settle();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() / n;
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

void benchTree(HWND tree, int n, std::vector<Measure>& measures) {
  HTREEITEM folder = insertItem(tree, TVI_ROOT, "folder", 0, 0);
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
  settle();
  const std::vector<std::string> names = [n] {
    std::vector<std::string> all;
    for (int i = 0; i < n; ++i) all.push_back("clip " + std::to_string(i) + ".avi");
    return all;
  }();
  measures.push_back({"tree_insert", n, nsPerItem(n, [&] {
                        for (const std::string& name : names) insertItem(tree, folder, name.c_str(), 4, 5);
                      })});
  int walked = 0;
  measures.push_back({"tree_walk", n, nsPerItem(n, [&] {
                        for (HTREEITEM child = nextItem(tree, folder, TVGN_CHILD); child; child = nextItem(tree, child, TVGN_NEXT))
                          ++walked;
                      })});
  if (walked != n) std::fprintf(stderr, "walked %d of %d items\n", walked, n);
  // The folder tree's collapse: delete the first child until none is left.
  measures.push_back({"tree_delete", n, nsPerItem(n, [&] {
                        while (HTREEITEM child = nextItem(tree, folder, TVGN_CHILD))
                          SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
                      })});
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

// Two entries per item, as the folder tree keeps them: 200,000 entries for 100,000 items. The cost
// is per entry.
void benchImageList(HICON icon, int n, std::vector<Measure>& measures) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 50, 50);
  const int entries = 2 * n;
  measures.push_back({"imagelist_append", n, nsPerItem(entries, [&] {
                        for (int i = 0; i < entries; ++i) ImageList_ReplaceIcon(list, -1, icon);
                      })});
  // Removing the first entry each time: every later entry moves down by one.
  measures.push_back({"imagelist_remove", n, nsPerItem(entries, [&] {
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

void report(const std::vector<Measure>& measures, double rssMib) {
  std::printf("Windows services on Linux, per-item cost at %d and %d items:\n", kSizes[0], kSizes[1]);
  for (std::size_t i = 0; i + 1 < measures.size(); ++i) {
    for (std::size_t j = i + 1; j < measures.size(); ++j) {
      if (measures[j].op != measures[i].op) continue;
      const double ratio = measures[j].nsPerItem / measures[i].nsPerItem;
      std::printf("  %-18s %8.0f ns -> %8.0f ns  ratio %.2f %s\n", measures[i].op.c_str(), measures[i].nsPerItem,
                  measures[j].nsPerItem, ratio, ratio <= 1.5 ? "(flat)" : "(NOT FLAT: goal <= 1.5)");
    }
  }
  std::printf("  100,000 items with two icons each: %.1f MiB resident %s\n", rssMib,
              rssMib <= 64 ? "(goal <= 64 MiB)" : "(OVER the 64 MiB goal)");
  for (const Measure& m : measures) std::printf("op=%s n=%d ns_per_item=%.0f\n", m.op.c_str(), m.n, m.nsPerItem);
  std::printf("rss_mib_100k=%.0f\n", rssMib);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(300), nullptr, quietDialog, 0);
  HWND tree = GetDlgItem(dialog, kTreeId);
  HICON icon = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 34);
  if (!tree || !icon) {
    std::fprintf(stderr, "bench_platform: no tree-view control or no shell icon\n");
    return 1;
  }
  ShowWindow(dialog, SW_SHOW);
  // Memory first: after the timed runs the allocator would serve it from what they freed.
  const double rss = memoryOfItemsWithIcons(tree, argv[0], 100000);
  std::vector<Measure> measures;
  for (int n : kSizes) benchTree(tree, n, measures);
  for (int n : kSizes) benchImageList(icon, n, measures);
  report(measures, rss);
  DestroyIcon(icon);
  DestroyWindow(dialog);
  return 0;
}
