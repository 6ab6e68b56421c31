// `velmora-tag show`, `set`, `import` and `rename` on one thread from 1,000 to 1,000,000 files,
// each given its files through a list of names (--files0-from; import through its records) as a
// script over a large collection gives them, against list_floor, which reads the same list and
// makes the bare system calls of the same work. Both sides run in turns in every round; what a run
// over an empty list costs is taken off each side's time and memory, so the start of a process
// hides neither the cost per file nor how it grows.
//
//   bench_scale [LARGEST]   1,000 files, then ten times as many each step, up to LARGEST
//                           (default 1,000,000)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PairedSamples.h"
#include "PeakMemory.h"

namespace {

constexpr std::size_t kDataSize = 256;  // a few hundred bytes a file: a million fit on tmpfs
constexpr std::size_t kTrailerSize = 128;
constexpr std::size_t kAuthorAt = 32;
constexpr int kSmallest = 1000;
constexpr int kReference = 10000;  // a page of memory is 4 bytes a file at 1,000: too coarse
// Every write must change every file: run n, of either side, writes title n % 2, and a rename
// takes the files to suffix n % 2 from the other one.
constexpr const char* kTitles[] = {"Scale movie A", "Scale movie B"};
constexpr const char* kSuffixes[] = {"A", "B"};

using Args = std::vector<std::string>;
// The arguments of a side's nth run.
using Side = std::function<Args(unsigned run)>;

struct Command {
  std::string what, floorWhat;
  Side floor, ours;
  double timeTarget;  // against the floor, at 100,000 files and above
};

struct Figures {
  double floorSeconds, oursSeconds, ratio;  // per file, the empty run's part taken off
  double floorBytes, oursBytes;             // memory per file above the empty run's
};

// A folder on tmpfs where it has room for the files twice over, else in the temporary folder.
std::string makeFolder(int files) {
  std::error_code error;
  const bool roomy =
      std::filesystem::space("/dev/shm", error).available > std::uintmax_t{8192} * static_cast<std::uintmax_t>(files) &&
      !error;
  std::string folder =
      ((roomy ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) / "velmora-scale-XXXXXX")
          .string();
  if (!::mkdtemp(folder.data())) std::exit(1);
  return folder;
}

std::string fileName(const std::string& folder, int i, const char* suffix) {
  char name[48];
  std::snprintf(name, sizeof name, "/Title %07d %s.avi", i, suffix);
  return folder + name;
}

// Tagged files whose author names them, as a rename "{author} B" would.
void makeFiles(const std::string& folder, int count) {
  std::string bytes(kDataSize + kTrailerSize, 'x');
  std::memset(&bytes[kDataSize], 0, kTrailerSize);
  std::memcpy(&bytes[kDataSize], kTitles[1], std::strlen(kTitles[1]));
  std::memcpy(&bytes[kDataSize + 112], "007", 3);
  std::memcpy(&bytes[kDataSize + 121], "KELMTAG", 7);
  for (int i = 0; i < count; ++i) {
    std::snprintf(&bytes[kDataSize + kAuthorAt], 28, "Title %07d", i);
    const std::string path = fileName(folder, i, kSuffixes[1]);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  }
}

void writeText(const std::string& path, const std::function<void(std::FILE*)>& fill) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::exit(1);
  fill(file);
  if (std::fclose(file) != 0) std::exit(1);
}

// The names of the files ending in `suffix`, each ended by a NUL.
std::string writeList(const std::string& folder, int count, const char* suffix) {
  const std::string list = folder + ".list" + suffix;
  writeText(list, [&](std::FILE* file) {
    for (int i = 0; i < count; ++i) {
      const std::string name = fileName(folder, i, suffix);
      std::fwrite(name.c_str(), 1, name.size() + 1, file);
    }
  });
  return list;
}

// Records giving every file the title `title`, as import reads them.
std::string writeRecords(const std::string& folder, int count, unsigned title) {
  const std::string records = folder + ".records" + kSuffixes[title];
  writeText(records, [&](std::FILE* file) {
    for (int i = 0; i < count; ++i)
      std::fprintf(file, "{\"path\":\"%s\",\"movie\":\"%s\"}\n", fileName(folder, i, kSuffixes[1]).c_str(),
                   kTitles[title]);
  });
  return records;
}

std::vector<const char*> pointers(const Args& args) {
  std::vector<const char*> all;
  for (const std::string& arg : args) all.push_back(arg.c_str());
  return all;
}

// The lists and records a size needs, by name; the empty ones for the runs that take the start off.
struct Inputs {
  std::map<std::string, std::string> paths;
  const std::string& operator[](const std::string& name) const { return paths.at(name); }
};

std::vector<Command> commands(const Inputs& in) {
  const std::string tag = VELMORA_TAG_BINARY, floor = LIST_FLOOR_BINARY;
  return {
      {"show --json --jobs 1", "list_floor show: open, fstat, pread of the tail, close, write",
       [=](unsigned) {
         return Args{floor, "show", in["listB"]};
       },
       [=](unsigned) { return Args{tag, "show", "--json", "--jobs", "1", "--files0-from", in["listB"]}; }, 1.05},
      {"set --jobs 1 --no-sync --movie", "list_floor set: open, lock, fstat, pread of the tail, pwrite, close",
       [=](unsigned run) {
         return Args{floor, "set", in["listB"], kTitles[run % 2]};
       },
       [=](unsigned run) {
         return Args{tag,        "set", "--jobs", "1", "--no-sync", "-q", "--movie", kTitles[run % 2], "--files0-from",
                     in["listB"]};
       },
       1.15},
      {"import --jobs 1 --no-sync (JSON records)", "list_floor set (the floor reads no records)",
       [=](unsigned run) {
         return Args{floor, "set", in["listB"], kTitles[run % 2]};
       },
       [=](unsigned run) {
         return Args{tag, "import", "--jobs", "1", "--no-sync", "-q", in[std::string("records") + kSuffixes[run % 2]]};
       },
       0},
      {"rename --jobs 1 \"{author} A\" and back",
       "list_floor rename: fstatat, open, fstat, pread of the tail, close, renameat2 without replacing",
       [=](unsigned run) {
         return Args{floor, "rename", in[std::string("list") + kSuffixes[1 - run % 2]], kSuffixes[run % 2]};
       },
       [=](unsigned run) {
         return Args{tag,
                     "rename",
                     "--jobs",
                     "1",
                     "-q",
                     std::string("{author} ") + kSuffixes[run % 2],
                     "--files0-from",
                     in[std::string("list") + kSuffixes[1 - run % 2]]};
       },
       0},
  };
}

int roundsFor(int files) { return files <= kReference ? 11 : files <= 100000 ? 7 : 5; }

// Each side's time per run, in turns; the run count goes on across calls, so each run writes.
std::pair<std::vector<double>, std::vector<double>> timeSides(const Command& command, int rounds, unsigned& runs) {
  std::vector<double> floor, ours;
  const auto run = [&](const Side& side, std::vector<double>& times) {
    const Args args = side(runs++);
    times.push_back(PairedSamples::seconds([&] { runChild(pointers(args)); }));
  };
  PairedSamples::timeInTurns(
      rounds, [&] { run(command.floor, floor); }, [&] { run(command.ours, ours); });
  return {floor, ours};
}

struct Start {
  double floorSeconds, oursSeconds;
  long floorKibibytes, oursKibibytes;
};

Figures measure(const Command& command, int files, unsigned& runs, const Start& start, const std::string& scratch) {
  auto [floor, ours] = timeSides(command, roundsFor(files), runs);
  for (double& time : floor) time = (time - start.floorSeconds) / files;
  for (double& time : ours) time = (time - start.oursSeconds) / files;
  const PairedSamples perFile = PairedSamples::afterWarmUp(floor, ours);
  // Two runs more, one a side, so that the renames end where they began.
  const long floorPeak = peakKibibytes(pointers(command.floor(runs++)), scratch);
  const long oursPeak = peakKibibytes(pointers(command.ours(runs++)), scratch);
  const auto perFileBytes = [&](long peak, long empty) { return static_cast<double>(peak - empty) * 1024 / files; };
  const Figures figures{perFile.floorMedian(), perFile.measuredMedian(), perFile.ratioMedian(),
                        perFileBytes(floorPeak, start.floorKibibytes), perFileBytes(oursPeak, start.oursKibibytes)};
  std::printf("  %7d files, %2d paired rounds: per file floor %.0f ns, velmora-tag %.0f ns; ratio %.2f", files,
              perFile.rounds(), figures.floorSeconds * 1e9, figures.oursSeconds * 1e9, figures.ratio);
  const bool judged = command.timeTarget > 0 && files >= 100000;
  if (judged)
    std::printf(" (target <= %.2f)%s", command.timeTarget, figures.ratio <= command.timeTarget ? "" : "  MISSED");
  std::printf(
      "\n           peak memory floor %ld KiB, velmora-tag %ld KiB; per file above an empty run: floor %.1f B, "
      "velmora-tag %.1f B\n",
      floorPeak, oursPeak, figures.floorBytes, figures.oursBytes);
  std::fflush(stdout);
  return figures;
}

// What a run over an empty list costs each side: a process's start, its libraries, its buffers.
Start startOf(const Command& command, unsigned& runs, const std::string& scratch) {
  auto [floor, ours] = timeSides(command, 11, runs);
  return {PairedSamples::median(floor), PairedSamples::median(ours),
          peakKibibytes(pointers(command.floor(runs++)), scratch),
          peakKibibytes(pointers(command.ours(runs++)), scratch)};
}

Inputs inputsFor(const std::string& folder, int files) {
  Inputs in;
  for (unsigned i = 0; i < 2; ++i) {
    in.paths[std::string("list") + kSuffixes[i]] = writeList(folder, files, kSuffixes[i]);
    in.paths[std::string("records") + kSuffixes[i]] = writeRecords(folder, files, i);
  }
  return in;
}

void removeAll(const std::string& folder, const Inputs& in) {
  std::filesystem::remove_all(folder);
  for (const auto& [name, path] : in.paths) std::filesystem::remove(path);
}

// Cost per file and memory per file at the largest size against those at 1,000 and 10,000 files,
// each beside the floor's own: the kernel's part may grow with a folder's size, ours must not.
void reportGrowth(const std::string& what, const std::map<int, Figures>& bySize) {
  const Figures &smallest = bySize.begin()->second, &reference = bySize.at(kReference),
                &largest = bySize.rbegin()->second;
  const double timeGrowth = largest.oursSeconds / smallest.oursSeconds;
  const double floorGrowth = largest.floorSeconds / smallest.floorSeconds;
  std::printf("%s: time per file at %d files against %d: %.2f (floor %.2f; target <= 1.30)%s\n", what.c_str(),
              bySize.rbegin()->first, kSmallest, timeGrowth, floorGrowth, timeGrowth <= 1.3 ? "" : "  MISSED");
  // Under 8 bytes a file is the rounding of a few pages, not memory that grows with the files.
  const bool flat = largest.oursBytes <= 8 || largest.oursBytes <= 1.3 * reference.oursBytes;
  std::printf("%s: memory per file at %d files %.1f B against %.1f B at %d (target <= 1.30 times, or under 8 B)%s\n",
              what.c_str(), bySize.rbegin()->first, largest.oursBytes, reference.oursBytes, kReference,
              flat ? "" : "  MISSED");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
  if (largest < kReference) {
    std::fprintf(stderr, "bench_scale: the largest size is at least %d\n", kReference);
    return 2;
  }
  std::vector<std::map<int, Figures>> bySize;
  std::vector<std::string> names;
  for (int files = kSmallest; files <= largest; files *= 10) {
    const std::string folder = makeFolder(files), empty = makeFolder(0);
    makeFiles(folder, files);
    const Inputs in = inputsFor(folder, files), none = inputsFor(empty, 0);
    const std::vector<Command> real = commands(in), idle = commands(none);
    unsigned runs = 0, idleRuns = 0;
    bySize.resize(real.size());
    for (std::size_t i = 0; i < real.size(); ++i) {
      std::printf("velmora-tag %s\n  against: %s\n", real[i].what.c_str(), real[i].floorWhat.c_str());
      const Start start = startOf(idle[i], idleRuns, empty);
      bySize[i][files] = measure(real[i], files, runs, start, folder);
      if (names.size() < real.size()) names.push_back(real[i].what);
    }
    removeAll(folder, in);
    removeAll(empty, none);
  }
  for (std::size_t i = 0; i < names.size(); ++i) reportGrowth(names[i], bySize[i]);
  return 0;
}
