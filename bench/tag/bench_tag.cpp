// CMovieTag::Load and Save, and `velmora-tag show --json` and `set` as whole processes, each against
// a floor that makes the same system calls for the same work and nothing else. Each ratio is the
// median of paired rounds, the two sides run in turns, so one noisy round cannot decide it.
#include "ChildProcess.h"
#include "MovieTag.h"
#include "PairedSamples.h"
#include "PeakMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <filesystem>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kManyFiles = 100000;
constexpr int kRounds = 15;
constexpr std::size_t kDataSize = 2048;
constexpr std::size_t kTrailerSize = 128;
constexpr std::size_t kMovieWidth = 32;  // the Movie field opens the trailer

// Ends with a flush, so that a run cut short still shows the figures so far.
void report(const std::string& what, const std::string& floor, const PairedSamples& times, double target,
            int files, const PairedSamples* processor = nullptr) {
  std::printf("%s\n  against: %s\n", what.c_str(), floor.c_str());
  const double ratio = times.ratioMedian();
  std::printf("  %d files, %d paired rounds: per file floor %.0f ns, measured %.0f ns; ratio %.2f (target <= %.2f)%s\n",
              files, times.rounds(), times.floorMedian() / files * 1e9, times.measuredMedian() / files * 1e9, ratio,
              target, ratio <= target ? "" : "  MISSED");
  if (processor)
    std::printf("  processor time (user + system) per file: floor %.0f ns, measured %.0f ns; ratio %.2f\n",
                processor->floorMedian() / files * 1e9, processor->measuredMedian() / files * 1e9,
                processor->ratioMedian());
  std::fflush(stdout);
}

// Every write must change every file, or a writer that skips unchanged fields does no work: run
// n, of either side, writes title n % 2.
constexpr const char* kTitles[] = {"Benchmark movie A", "Benchmark movie B"};

std::vector<std::string> makeFiles(const std::string& folder, int count) {
  std::string bytes(kDataSize + kTrailerSize, 'x');
  std::memcpy(&bytes[kDataSize], "Benchmark movie", 15);
  std::memcpy(&bytes[kDataSize + 112], "007", 3);
  std::memcpy(&bytes[kDataSize + 121], "KELMTAG", 7);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/movie%06d.avi", (i * 7919) % count);
    paths.push_back(folder + name);
    const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  }
  return paths;
}

void floorLoad(const std::vector<std::string>& paths) {
  unsigned char tail[kTrailerSize];
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || ::pread(fd, tail, sizeof tail, status.st_size - 128) != 128)
      std::exit(1);
    ::close(fd);
  }
}

void lockWhole(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLKW, &whole) != 0) std::exit(1);
}

enum class Flush { No, EachFile };

// What a writer must do per file at the least, the editor's Save as `set`: open for writing, lock,
// a status call, read the tail, write it back with the new title, flush it when asked, close.
void floorWrite(const std::vector<std::string>& paths, const char* title, Flush flush) {
  unsigned char tail[kTrailerSize];
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOATIME);
    struct stat status;
    if (fd < 0) std::exit(1);
    lockWhole(fd);
    if (::fstat(fd, &status) != 0 || ::pread(fd, tail, sizeof tail, status.st_size - 128) != 128) std::exit(1);
    std::memset(tail, 0, kMovieWidth);
    std::memcpy(tail, title, std::strlen(title));
    if (::pwrite(fd, tail, sizeof tail, status.st_size - 128) != 128) std::exit(1);
    if (flush == Flush::EachFile && ::fdatasync(fd) != 0) std::exit(1);
    ::close(fd);
  }
}

// A benchmark that measures a write that did not happen tells nothing.
void expectTitle(const std::vector<std::string>& paths, const char* title) {
  CMovieTag tag;
  for (const std::string& path : {paths.front(), paths.back()}) {
    if (tag.Load(path.c_str()) && std::strcmp(tag.GetMovie(), title) == 0) continue;
    std::fprintf(stderr, "bench_tag: %s does not hold \"%s\" after the write\n", path.c_str(), title);
    std::exit(1);
  }
}

// Returns the processor time the child used, in seconds.
double runProcess(const std::vector<const char*>& args, bool mustSucceed = true) {
  return runChild(args, mustSucceed).processorSeconds;
}

double ownProcessorSeconds() {
  timespec time {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

std::string makeFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::exit(1);
  return folder;
}

void benchLoad(const std::vector<std::string>& paths) {
  CMovieTag tag;
  report("CMovieTag::Load", "open, fstat, pread of the tail, close",
         PairedSamples::timeInTurns(kRounds, [&] { floorLoad(paths); },
                                    [&] {
                                      for (const std::string& path : paths) tag.Load(path.c_str());
                                    }),
         1.3, kFiles);
}

const char* const kWriteFloor = "open, lock, fstat, pread of the tail, pwrite, close";
const char* const kSyncedWriteFloor = "open, lock, fstat, pread of the tail, pwrite, fdatasync, close";

// A flush waits on the storage: fewer files keep the synced runs to minutes.
constexpr int kSyncedFiles = 1000;

// Save reports a tag written only once it is on the storage.
void benchSave(const std::vector<std::string>& paths) {
  CMovieTag tag;
  tag.Load(paths.front().c_str());
  unsigned runs = 0;
  report("CMovieTag::Save, each run another title", kSyncedWriteFloor,
         PairedSamples::timeInTurns(kRounds, [&] { floorWrite(paths, kTitles[runs++ % 2], Flush::EachFile); },
                                    [&] {
                                      tag.SetMovie(kTitles[runs++ % 2]);
                                      for (const std::string& path : paths)
                                        if (!tag.Save(path.c_str())) std::exit(1);
                                    }),
         1.6, static_cast<int>(paths.size()));
  expectTitle(paths, kTitles[(runs - 1) % 2]);
}

// `set` over the files, named on one command line as a user's shell would expand them, on one
// thread as the floor writes; with --no-sync against the floor that does not flush, else against
// the one that flushes each file. Returns the median time per file.
double benchSet(const std::vector<std::string>& paths, Flush flush) {
  unsigned runs = 0;
  std::vector<double> floorProcessor, setProcessor;
  const auto floor = [&] {
    const double start = ownProcessorSeconds();
    floorWrite(paths, kTitles[runs++ % 2], flush);
    floorProcessor.push_back(ownProcessorSeconds() - start);
  };
  const auto set = [&] {
    const char* title = kTitles[runs++ % 2];
    std::vector<const char*> args{VELMORA_TAG_BINARY, "set", "--jobs", "1", "--movie", title};
    if (flush == Flush::No) args.push_back("--no-sync");
    for (const std::string& path : paths) args.push_back(path.c_str());
    setProcessor.push_back(runProcess(args));
    expectTitle(paths, title);
  };
  const PairedSamples times = PairedSamples::timeInTurns(kRounds, floor, set);
  const PairedSamples processor = PairedSamples::afterWarmUp(floorProcessor, setProcessor);
  const bool synced = flush == Flush::EachFile;
  report(std::string("velmora-tag set --jobs 1 --movie") + (synced ? "" : " --no-sync") + ", each run another title",
         synced ? kSyncedWriteFloor : kWriteFloor, times, 1.3, static_cast<int>(paths.size()), &processor);
  return times.measuredMedian() / static_cast<double>(paths.size());
}

// What the flushes cost a user: the same set on the same files, with and without them.
void benchSetSync(const std::vector<std::string>& paths) {
  const double unsynced = benchSet(paths, Flush::No), synced = benchSet(paths, Flush::EachFile);
  std::printf("velmora-tag set --jobs 1 over %zu files: %.0f ns per file with --no-sync, %.0f ns flushed "
              "(%.1f times)\n",
              paths.size(), unsynced * 1e9, synced * 1e9, synced / unsynced);
  std::fflush(stdout);
}

// `set` on one named file by default against --jobs 1: work this small must not pay for threads.
// The process is short, so it takes more rounds to settle.
void benchSetOne(const std::string& path) {
  constexpr int kOneFileRounds = 101;
  unsigned runs = 0;
  const auto set = [&](std::vector<const char*> jobs) {
    std::vector<const char*> args{VELMORA_TAG_BINARY, "set"};
    args.insert(args.end(), jobs.begin(), jobs.end());
    args.insert(args.end(), {"--movie", kTitles[runs++ % 2], path.c_str()});
    runProcess(args);
  };
  report("velmora-tag set --movie on one file, default jobs", "velmora-tag set --jobs 1 --movie on the same file",
         PairedSamples::timeInTurns(kOneFileRounds, [&] { set({"--jobs", "1"}); }, [&] { set({}); }), 1.05, 1);
}

// `show` at `threads` (0: its default choice) against the floor at `floorThreads`.
void benchShowAt(const std::string& folder, int files, double target, unsigned threads, unsigned floorThreads) {
  const std::string count = std::to_string(threads), floorCount = std::to_string(floorThreads);
  const std::string threadsText = floorCount + (floorThreads == 1 ? " thread" : " threads");
  std::vector<const char*> show{VELMORA_TAG_BINARY, "show", "--json"};
  if (threads) show.insert(show.end(), {"--jobs", count.c_str()});
  show.push_back(folder.c_str());
  const std::string what = threads ? " --jobs " + count : " (default jobs)";
  std::vector<double> floorProcessor, showProcessor;
  const PairedSamples times = PairedSamples::timeInTurns(
      kRounds, [&] { floorProcessor.push_back(runProcess({TAG_FLOOR_BINARY, folder.c_str(), floorCount.c_str()})); },
      [&] { showProcessor.push_back(runProcess(show)); });
  const PairedSamples processor = PairedSamples::afterWarmUp(floorProcessor, showProcessor);
  report("velmora-tag show --json" + what,
         "tag_floor at " + threadsText + (threads ? "" : ", its fastest") + ": readdir, sort, open, fstat, pread of the tail, close, write in name order",
         times, target, files, &processor);
}

// The floor's fastest number of threads: each round runs the floor once at every count tried, so
// what the machine does meanwhile weighs on all of them alike, and the least median wins. Past a
// few threads the floor too queues on the descriptors, so the cores are not its best.
unsigned fastestFloorThreads(const std::string& folder) {
  constexpr unsigned kTried[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 64, 128, 256};
  constexpr int kSearchRounds = 5;
  std::vector<std::vector<double>> times(std::size(kTried));
  for (int round = 0; round < kSearchRounds; ++round)
    for (std::size_t i = 0; i < std::size(kTried); ++i) {
      const std::string count = std::to_string(kTried[i]);
      times[i].push_back(PairedSamples::seconds([&] { runProcess({TAG_FLOOR_BINARY, folder.c_str(), count.c_str()}); }));
    }
  std::size_t fastest = 0;
  std::printf("tag_floor by threads, median of %d rounds in turns:", kSearchRounds);
  for (std::size_t i = 0; i < std::size(kTried); ++i) {
    std::printf(" %u: %.3f s%s", kTried[i], PairedSamples::median(times[i]), i + 1 < std::size(kTried) ? "," : "\n");
    if (PairedSamples::median(times[i]) < PairedSamples::median(times[fastest])) fastest = i;
  }
  return kTried[fastest];
}

// The one-thread reader against the one-thread floor; the parallel one at the number of threads
// it picks by default against the floor at the floor's fastest count, since a default that only
// matched the floor at a count as poor as its own would say nothing; and at `extraJobs` if given
// against the floor at as many threads.
void benchShow(const std::string& folder, int files, double target, unsigned extraJobs = 0) {
  benchShowAt(folder, files, target, 1, 1);
  benchShowAt(folder, files, target, 0, fastestFloorThreads(folder));
  if (extraJobs) benchShowAt(folder, files, target, extraJobs, extraJobs);
}

// One import line of many members, which are all read before the unknown ones are refused: the
// check for a repeated name must cost about the same per member at twice the members (the memory
// for the members grows with them, hence the slack). The start of the process (a line of one
// member) is taken off both.
void benchImportMembers() {
  const std::string folder = makeFolder();
  const auto source = [&](int members) {
    std::string line = "{\"path\":\"x\"";
    for (int i = 0; i < members; ++i) line += ",\"m" + std::to_string(i) + "\":0";
    const std::string path = folder + "/members" + std::to_string(members) + ".jsonl";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fputs((line + "}\n").c_str(), file) < 0 || std::fclose(file) != 0) std::exit(1);
    return path;
  };
  constexpr int kFewer = 200000, kMore = 2 * kFewer;  // far above a process start's noise
  const std::string one = source(1), fewer = source(kFewer), more = source(kMore);
  const auto import = [](const std::string& path) {
    return PairedSamples::seconds([&] { runProcess({VELMORA_TAG_BINARY, "import", path.c_str()}, false); });
  };
  std::vector<double> base, perFewer, perMore;
  for (int round = 0; round < kRounds; ++round) {
    base.push_back(import(one));
    perFewer.push_back((import(fewer) - base.back()) / kFewer);
    perMore.push_back((import(more) - base.back()) / kMore);
  }
  const double fewerNs = PairedSamples::median(perFewer) * 1e9, moreNs = PairedSamples::median(perMore) * 1e9;
  std::printf("import, %d and %d members: %.0f and %.0f ns/member, ratio %.2f (target <= 1.50)%s\n", kFewer, kMore,
              fewerNs, moreNs, moreNs / fewerNs, moreNs / fewerNs <= 1.5 ? "" : "  MISSED");
  std::filesystem::remove_all(folder);
}

void benchShowMany() {
  const std::string folder = makeFolder();
  makeFiles(folder, kManyFiles);
  benchShow(folder, kManyFiles, 1.1, 8);
  std::filesystem::remove_all(folder);
}

// Files for `rename`, each with a title of its own, named as a rename to `suffix` names them.
std::vector<std::string> renamedNames(const std::string& folder, int count, const char* suffix) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "/Title %06d %s.avi", i, suffix);
    paths.push_back(folder + name);
  }
  return paths;
}

void makeRenamed(const std::string& folder, int count, bool oneTitle) {
  std::string bytes(kDataSize + kTrailerSize, 'x');
  std::memcpy(&bytes[kDataSize + 121], "KELMTAG", 7);
  const std::vector<std::string> paths = renamedNames(folder, count, "B");
  for (int i = 0; i < count; ++i) {
    std::snprintf(&bytes[kDataSize], kMovieWidth, "Title %06d", oneTitle ? 0 : i);
    const int fd = ::open(paths[static_cast<std::size_t>(i)].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  }
}

// What `rename` must do per file at the least: a status call (to know one file under two names),
// open, fstat, pread of the tail, close, and the rename that never replaces.
void floorRename(const std::vector<std::string>& from, const std::vector<std::string>& to) {
  unsigned char tail[kTrailerSize];
  for (std::size_t i = 0; i < from.size(); ++i) {
    struct stat status;
    if (::stat(from[i].c_str(), &status) != 0) std::exit(1);
    const int fd = ::open(from[i].c_str(), O_RDONLY);
    if (fd < 0 || ::fstat(fd, &status) != 0 || ::pread(fd, tail, sizeof tail, status.st_size - 128) != 128) std::exit(1);
    ::close(fd);
    if (::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE) != 0) std::exit(1);
  }
}

// A command line of 100,000 paths passes the usual limit on arguments, a quarter of the stack's.
void allowLongCommandLines() {
  rlimit stack{};
  if (::getrlimit(RLIMIT_STACK, &stack) != 0) return;
  stack.rlim_cur = std::min<rlim_t>(stack.rlim_max, rlim_t{256} << 20);
  ::setrlimit(RLIMIT_STACK, &stack);
}

// `rename "{movie} A"` and back to B on one thread, against the floor doing the same renames on
// one; the time per file.
double benchRenameAt(int files, double target) {
  const std::string folder = makeFolder();
  makeRenamed(folder, files, false);
  const char* const suffixes[] = {"A", "B"};
  const char* const patterns[] = {"{movie} A", "{movie} B"};
  unsigned runs = 0;
  std::vector<double> floorProcessor, renameProcessor;
  const auto floor = [&] {
    const unsigned next = runs++ % 2;
    const double start = ownProcessorSeconds();
    floorRename(renamedNames(folder, files, suffixes[1 - next]), renamedNames(folder, files, suffixes[next]));
    floorProcessor.push_back(ownProcessorSeconds() - start);
  };
  const auto rename = [&] {
    const unsigned next = runs++ % 2;
    const std::vector<std::string> paths = renamedNames(folder, files, suffixes[1 - next]);
    std::vector<const char*> args{VELMORA_TAG_BINARY, "rename", "--jobs", "1", patterns[next]};
    for (const std::string& path : paths) args.push_back(path.c_str());
    renameProcessor.push_back(runProcess(args));
  };
  const PairedSamples times = PairedSamples::timeInTurns(kRounds, floor, rename);
  const PairedSamples processor = PairedSamples::afterWarmUp(floorProcessor, renameProcessor);
  report("velmora-tag rename --jobs 1, each run to another name", "stat, open, fstat, pread of the tail, close, renameat2",
         times, target, files, &processor);
  std::filesystem::remove_all(folder);
  return times.measuredMedian() / files;
}

// Files that all want one name are all refused; what that holds in memory, per file.
double renameMemoryPerFile(int files) {
  const std::string folder = makeFolder();
  makeRenamed(folder, files, true);
  std::vector<const char*> args{VELMORA_TAG_BINARY, "rename", "{movie}"};
  const std::vector<std::string> paths = renamedNames(folder, files, "B");
  for (const std::string& path : paths) args.push_back(path.c_str());
  const long peak = peakKibibytes(args, folder);
  std::filesystem::remove_all(folder);
  std::printf("  %d files wanting one name: peak resident memory %ld KiB\n", files, peak);
  return static_cast<double>(peak) / files;
}

// `import` of a records file ten times longer must hold no more memory: it streams its records.
void benchImportMemory() {
  const std::string folder = makeFolder();
  const auto records = [&](int count) {
    const std::string path = folder + "/records" + std::to_string(count) + ".jsonl";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (int i = 0; file && i < count; ++i)
      std::fprintf(file, "{\"path\":\"%s/missing%08d.avi\",\"movie\":\"A title of some length\",\"year\":\"2001\"}\n",
                   folder.c_str(), i);
    if (!file || std::fclose(file) != 0) std::exit(1);
    return path;
  };
  constexpr int kFewer = 20000, kMore = 10 * kFewer;
  const std::string fewer = records(kFewer), more = records(kMore);
  const long fewerPeak = peakKibibytes({VELMORA_TAG_BINARY, "import", fewer.c_str()}, folder);
  const long morePeak = peakKibibytes({VELMORA_TAG_BINARY, "import", more.c_str()}, folder);
  const double ratio = static_cast<double>(morePeak) / static_cast<double>(fewerPeak);
  std::printf("import, %d and %d records (%.1f and %.1f MB): peak resident memory %ld and %ld KiB, ratio %.2f "
              "(target <= 1.10)%s\n",
              kFewer, kMore, static_cast<double>(std::filesystem::file_size(fewer)) / 1e6,
              static_cast<double>(std::filesystem::file_size(more)) / 1e6, fewerPeak, morePeak, ratio,
              ratio <= 1.1 ? "" : "  MISSED");
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
}

void benchRename() {
  allowLongCommandLines();
  const double few = benchRenameAt(1000, 1.3);
  benchRenameAt(10000, 1.3);
  const double many = benchRenameAt(kManyFiles, 1.3);
  std::printf("rename: time per file at %d files against 1000: ratio %.2f (target <= 1.30)%s\n", kManyFiles,
              many / few, many / few <= 1.3 ? "" : "  MISSED");
  // The memory every process holds comes off, so that what is left is what the files cost.
  const double base = renameMemoryPerFile(1);
  const double at10k = renameMemoryPerFile(kFiles) - base / kFiles;
  const double at100k = renameMemoryPerFile(kManyFiles) - base / kManyFiles;
  std::printf("rename: memory per file wanting one name at %d files against %d: ratio %.2f (target <= 1.30)%s\n",
              kManyFiles, kFiles, at100k / at10k, at100k / at10k <= 1.3 ? "" : "  MISSED");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  // `bench_tag rename` runs the renames alone, `bench_tag import-memory` the import's memory,
  // `bench_tag set-one` the write of one file, `bench_tag show` and
  // `bench_tag show-many` the show of 10,000 and of 100,000 files.
  if (only == "rename") {
    benchRename();
    return 0;
  }
  if (only == "show-many") {
    benchShowMany();
    return 0;
  }
  if (only == "import-memory") {
    benchImportMemory();
    return 0;
  }
  const std::string folder = makeFolder();
  const std::vector<std::string> paths = makeFiles(folder, only == "set-one" ? 1 : kFiles);
  if (only == "show") {
    benchShow(folder, kFiles, 1.3);
    std::filesystem::remove_all(folder);
    return 0;
  }
  if (only == "set-one") {
    benchSetOne(paths.front());
    std::filesystem::remove_all(folder);
    return 0;
  }
  const std::vector<std::string> synced(paths.begin(), paths.begin() + kSyncedFiles);
  benchLoad(paths);
  benchSave(synced);
  benchShow(folder, kFiles, 1.3);
  benchSet(paths, Flush::No);
  benchSetSync(synced);
  benchSetOne(paths.front());
  benchImportMembers();
  benchImportMemory();
  std::filesystem::remove_all(folder);
  // The 100,000-file runs take a while; `bench_tag quick` leaves them out.
  if (only == "quick") return 0;
  benchShowMany();
  benchRename();
  return 0;
}
