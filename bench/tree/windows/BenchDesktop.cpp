#include "BenchDesktop.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>

namespace {

std::string g_folder, g_warmUp;

// Zeros when the system cannot tell.
PROCESS_MEMORY_COUNTERS memoryCounters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return PROCESS_MEMORY_COUNTERS{};
  return counters;
}

}  // namespace

// The prefix's own desktop folder, which the shell reports and the tree shows.
std::string BenchDesktop::prepare(const std::string& folderName, const std::string& warmUpName, int count) {
  // As the class library's WinMain does for the program.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  char desktop[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
  g_folder = std::string(desktop) + "\\" + folderName;
  g_warmUp = std::string(desktop) + "\\" + warmUpName;
  // Files left by an earlier run with a larger count would otherwise be listed too.
  remove();
  std::filesystem::create_directories(g_folder);
  std::filesystem::create_directories(g_warmUp);
  for (int i = 0; i < count; ++i) std::ofstream(g_folder + "\\" + fileName(i));
  for (const char* extension : kExtensions) std::ofstream(g_warmUp + "\\clip" + extension);
  return g_folder;
}

void BenchDesktop::remove() {
  // With an error code, a failed deletion does not throw, and the second folder is still tried.
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
  std::filesystem::remove_all(g_warmUp, ignored);
}

// The commit charge of the process's own memory (what Windows also calls private bytes): the
// working set also counts pages it merely touched.
const char* const BenchDesktop::kInUseMeaning = "private bytes";

long BenchDesktop::inUseKiB() { return static_cast<long>(memoryCounters().PagefileUsage / 1024); }

long BenchDesktop::residentKiB() { return static_cast<long>(memoryCounters().WorkingSetSize / 1024); }
