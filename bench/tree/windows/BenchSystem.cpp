/*
 * Prepares the benchmark's two folders on the real desktop, times the system's own listing of one
 * and reads the process's memory. Preparation stores the folder paths that removal uses, and
 * returns the path that the timing is meant to be given.
 */
#include "BenchSystem.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shlobj.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "BenchFiles.h"

namespace bench {

namespace {
std::string g_folder, g_warmUp;
}  // namespace

// The prefix's own desktop folder, which the shell reports and the tree shows.
std::string prepareDesktop(const std::string& folderName, const std::string& warmUpName, int count) {
  // As the class library's WinMain does for the program.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  char desktop[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
  g_folder = std::string(desktop) + "\\" + folderName;
  g_warmUp = std::string(desktop) + "\\" + warmUpName;
  // Must follow the two assignments, as it deletes whatever the stored paths name; files of an
  // earlier, larger run would inflate the count.
  removeDesktopFolders();
  std::filesystem::create_directories(g_folder);
  std::filesystem::create_directories(g_warmUp);
  for (int i = 0; i < count; ++i) std::ofstream(g_folder + "\\" + benchFileName(i));
  for (const char* extension : kExtensions) std::ofstream(g_warmUp + "\\clip" + extension);
  return g_folder;
}

void removeDesktopFolders() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
  std::filesystem::remove_all(g_warmUp, ignored);
}

double floorMilliseconds(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  // A folder that can't be listed gives 0, which is no measurement.
  if (search == INVALID_HANDLE_VALUE) return 0;
  WIN32_FILE_ATTRIBUTE_DATA data;
  std::string path = folder + "\\";
  const std::size_t prefix = path.size();
  do {
    // Cutting back to the prefix reuses one string for all paths, which keeps allocation out of
    // the timed loop as far as possible.
    path.resize(prefix);
    path += found.cFileName;
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  } while (FindNextFileA(search, &found));
  // Closed before the clock is read, so the floor includes it.
  FindClose(search);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long residentKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace bench
