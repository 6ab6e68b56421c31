// velmora-tag on slow storage: a stand-in for a network share (slow_storage.so, loaded with
// LD_PRELOAD, makes every call on the files wait a set time) and on the local disk. Prints the
// default number of threads against the best --jobs N, files named on the command line against
// the same files found by a folder walk, and `set` on the files against `show` on them. Each
// ratio is the median of paired rounds, the two sides run in turns.
#include "ChildProcess.h"
#include "PairedSamples.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 5;
constexpr const char* kDelayMicroseconds = "1000";
constexpr std::size_t kDataSize = 2048;
constexpr std::size_t kTrailerSize = 128;
// Well past the default's own choices, so that a default capped too low shows as slower.
constexpr unsigned kJobsTried[] = {4, 8, 16, 32, 64, 128, 256, 512, 1024};
constexpr int kSearchRounds = 3;

struct Storage {
  const char* name;
  std::vector<std::string> environment;  // added to this process's own
};

std::vector<std::string> makeFiles(const std::string& folder) {
  std::string bytes(kDataSize + kTrailerSize, 'x');
  std::memcpy(&bytes[kDataSize], "Benchmark movie", 15);
  std::memset(&bytes[kDataSize + 15], 0, kTrailerSize - 15 - 7);
  std::memcpy(&bytes[kDataSize + 121], "KELMTAG", 7);
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/movie%06d.avi", i);
    paths.push_back(folder + name);
    const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  }
  return paths;
}

class SlowBench {
public:
  SlowBench(Storage& storage, const std::string& folder, const std::vector<std::string>& paths)
      : m_storage(storage), m_environment(environmentWith(storage.environment)), m_folder(folder), m_paths(paths) {}

  void run() {
    std::printf("%s, %d files:\n", m_storage.name, kFiles);
    const unsigned best = bestJobs();
    const std::string jobs = std::to_string(best);
    report("show --json at its default threads against --jobs " + jobs + ", the fastest tried",
           PairedSamples::timeInTurns(kRounds, [&] { show({"--jobs", jobs.c_str()}, folderOnly()); },
                                      [&] { show({}, folderOnly()); }),
           1.2);
    report("show --json of the files named on the command line against a walk of their folder",
           PairedSamples::timeInTurns(kRounds, [&] { show({}, folderOnly()); }, [&] { show({}, named()); }), 1.2);
    unsigned runs = 0;
    report("set --movie on the named files, each run another title, against show --json on them",
           PairedSamples::timeInTurns(kRounds, [&] { show({}, named()); },
                                      [&] {
                                        std::vector<const char*> args{VELMORA_TAG_BINARY, "set", "--movie",
                                                                      runs++ % 2 ? "Title A" : "Title B"};
                                        const std::vector<const char*> files = named();
                                        args.insert(args.end(), files.begin(), files.end());
                                        child(args);
                                      }),
           2.0);
  }

private:
  // Each round runs every --jobs tried once, so that what the machine does meanwhile weighs on
  // all of them alike; the least median wins.
  unsigned bestJobs() {
    std::vector<std::vector<double>> times(std::size(kJobsTried));
    for (int round = 0; round < kSearchRounds; ++round)
      for (std::size_t i = 0; i < std::size(kJobsTried); ++i) {
        const std::string count = std::to_string(kJobsTried[i]);
        times[i].push_back(PairedSamples::seconds([&] { show({"--jobs", count.c_str()}, folderOnly()); }));
      }
    std::size_t best = 0;
    for (std::size_t i = 0; i < std::size(kJobsTried); ++i) {
      std::printf("  --jobs %u: median of %d rounds in turns %.3f s\n", kJobsTried[i], kSearchRounds,
                  PairedSamples::median(times[i]));
      if (PairedSamples::median(times[i]) < PairedSamples::median(times[best])) best = i;
    }
    return kJobsTried[best];
  }

  std::vector<const char*> folderOnly() const { return {m_folder.c_str()}; }
  std::vector<const char*> named() const {
    std::vector<const char*> files;
    for (const std::string& path : m_paths) files.push_back(path.c_str());
    return files;
  }

  void show(std::vector<const char*> options, const std::vector<const char*>& paths) {
    std::vector<const char*> args{VELMORA_TAG_BINARY, "show", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), paths.begin(), paths.end());
    child(args);
  }

  void child(const std::vector<const char*>& args) { runChild(args, true, m_environment.data()); }

  static void report(const std::string& what, const PairedSamples& times, double target) {
    const double ratio = times.ratioMedian();
    std::printf("  %s\n    %d paired rounds: %.3f s against %.3f s; ratio %.2f (target <= %.2f)%s\n", what.c_str(),
                times.rounds(), times.measuredMedian(), times.floorMedian(), ratio, target,
                ratio <= target ? "" : "  MISSED");
    std::fflush(stdout);
  }

  const Storage& m_storage;
  std::vector<char*> m_environment;
  std::string m_folder;
  const std::vector<std::string>& m_paths;
};

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "velmora-slow-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  const std::vector<std::string> paths = makeFiles(folder);
  Storage slow{"a share answering each call after 1 ms (slow_storage.so)",
                     {"LD_PRELOAD=" SLOW_STORAGE_LIBRARY, "VELMORA_SLOW_ROOT=" + folder,
                      std::string("VELMORA_SLOW_MICROSECONDS=") + kDelayMicroseconds}};
  Storage local{"the local disk", {}};
  SlowBench(slow, folder, paths).run();
  SlowBench(local, folder, paths).run();
  std::filesystem::remove_all(folder);
  return 0;
}
