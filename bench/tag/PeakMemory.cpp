/*
 * Runs the program once with a measuring library preloaded, then reads the figure from a file
 * named after `scratch` and removes that file.
 */
#include "PeakMemory.h"

#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

long peakKibibytes(const std::vector<const char*>& args, const std::string& scratch) {
  const std::string peakFile = scratch + ".peak";
  std::vector<std::string> environment{"LD_PRELOAD=" PEAK_MEMORY_LIBRARY, "VELMORA_PEAK_FILE=" + peakFile};
  runChild(args, false, environmentWith(environment).data());
  long peak = 0;
  std::FILE* file = std::fopen(peakFile.c_str(), "r");
  // runChild lets a failing exit status pass here, so a run that left no number ends the
  // benchmark.
  if (!file || std::fscanf(file, "%ld", &peak) != 1) std::exit(1);
  std::fclose(file);
  std::filesystem::remove(peakFile);
  return peak;
}
