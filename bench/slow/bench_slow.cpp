// velmora-tag's default number of threads against the best --jobs N, over the whole matrix: show,
// set and import, on tmpfs, the local disk and a stand-in for a network share (slow_storage.so,
// loaded with LD_PRELOAD, makes every call on the files wait 1 ms or 10 ms), on 1, 2 and 15 cores
// (the process's processors set as taskset sets them, which the children inherit).
//
// Each cell is a search in turns: every round runs the default once and then every --jobs N of 1
// to 1,024 once, in an order that turns each round, so that what the machine does meanwhile
// weighs on all of them alike. The fastest N is the least median; the default's figure is the
// median of its own ratio to that N in each round, never against itself. A run that takes three
// times the default's last median is stopped there and printed as cut: it cannot be the fastest.
// On the local disk and the 1 ms share it also compares, at the default threads on every core,
// named files with a walk of their folder, and set with show on the same files.
//
//   bench_slow [--tool PATH] [STORAGE...]   STORAGE: tmpfs, disk, 1ms, 10ms (default: all)
#include "ChildProcess.h"
#include "PairedSamples.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kCompareRounds = 5;
constexpr double kTarget = 1.1;
constexpr double kCutAfter = 3;  // times the default's last median
constexpr std::size_t kDataSize = 2048;
constexpr std::size_t kTrailerSize = 128;
constexpr std::size_t kMovieWidth = 32;  // the Movie field opens the trailer
constexpr unsigned kJobsTried[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
constexpr unsigned kCoresTried[] = {1, 2, 15};

// Files enough that each run takes a tenth of a second or more, and each cell of the matrix seconds.
struct Storage {
  const char* key;
  const char* name;
  const char* parent;  // where its folder is made
  const char* delayMicroseconds;  // null: no slow_storage.so
  int files;
  bool comparesWays;  // also named files against a walk, and set against show
};

const Storage kStorages[] = {
    {"tmpfs", "tmpfs (/dev/shm)", "/dev/shm", nullptr, 20000, false},
    {"disk", "the local disk (/var/tmp)", "/var/tmp", nullptr, 20000, true},
    {"1ms", "a share answering each call after 1 ms", "/var/tmp", "1000", 10000, true},
    {"10ms", "a share answering each call after 10 ms", "/var/tmp", "10000", 5000, false},
};

std::vector<std::string> makeFiles(const std::string& folder, int count) {
  std::string bytes(kDataSize + kTrailerSize, 'x');
  std::memcpy(&bytes[kDataSize], "Benchmark movie", 15);
  std::memset(&bytes[kDataSize + 15], 0, kTrailerSize - 15 - 7);
  std::memcpy(&bytes[kDataSize + 121], "KELMTAG", 7);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/movie%06d.avi", i);
    paths.push_back(folder + name);
    const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  }
  return paths;
}

// Records for import, each giving its file `title`.
void writeRecords(const std::string& path, const std::vector<std::string>& paths, const std::string& title) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (const std::string& movie : paths)
    if (!file || std::fprintf(file, "{\"path\":\"%s\",\"movie\":\"%s\"}\n", movie.c_str(), title.c_str()) < 0)
      std::exit(1);
  if (!file || std::fclose(file) != 0) std::exit(1);
}

// Runs the program with its output thrown away; the seconds it took, or a negative number when it
// ran past `cut` seconds and was stopped.
double timedRun(const std::vector<const char*>& args, char** environment, double cut) {
  std::vector<char*> argv;
  for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment) != 0) std::exit(1);
  posix_spawn_file_actions_destroy(&actions);
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  pollfd ended{handle, POLLIN, 0};
  const bool finished = handle >= 0 && ::poll(&ended, 1, static_cast<int>(cut * 1000) + 1) == 1;
  if (!finished) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (handle >= 0) ::close(handle);
  if (finished && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    std::fprintf(stderr, "bench_slow: %s %s failed\n", args[0], args[1]);
    std::exit(1);
  }
  return finished ? seconds : -1;
}

// The first `count` of the processors this process was given.
void useCores(const cpu_set_t& given, unsigned count) {
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (std::size_t cpu = 0; cpu < CPU_SETSIZE && count; ++cpu)
    if (CPU_ISSET(cpu, &given)) {
      CPU_SET(cpu, &chosen);
      --count;
    }
  if (::sched_setaffinity(0, sizeof chosen, &chosen) != 0) std::exit(1);
}

class Matrix {
public:
  Matrix(const std::string& tool, const Storage& storage, std::vector<char*> environment)
      : m_tool(tool), m_storage(storage), m_environment(std::move(environment)) {}

  void run(const std::string& folder, const std::vector<std::string>& paths, unsigned cores) {
    m_folder = folder;
    m_paths = &paths;
    m_records = folder + ".records.jsonl";
    search("show --json", cores, [this](const char* jobs) { return show(jobs); });
    search("set --movie --no-sync", cores, [this](const char* jobs) { return set(jobs); });
    search("import --no-sync", cores, [this](const char* jobs) { return import(jobs); });
    std::filesystem::remove(m_records);
  }

  // At the default threads on every core: the files named on the command line against the same
  // files found by a walk of their folder, and set on them against show on them.
  void compareWays(const std::string& folder, const std::vector<std::string>& paths) {
    m_folder = folder;
    m_paths = &paths;
    const auto run = [this](const std::vector<const char*>& args) { timedRun(args, m_environment.data(), 600); };
    report("show --json of the files named on the command line against a walk of their folder",
           PairedSamples::timeInTurns(kCompareRounds, [&] { run(show(nullptr)); }, [&] { run(showNamed()); }), 1.2);
    report("set --movie --no-sync on the named files, each run another title, against show --json on them",
           PairedSamples::timeInTurns(kCompareRounds, [&] { run(showNamed()); }, [&] { run(set(nullptr)); }), 2.0);
  }

private:
  using Command = std::function<std::vector<const char*>(const char* jobs)>;

  static void report(const std::string& what, const PairedSamples& times, double target) {
    const double ratio = times.ratioMedian();
    // The measured side is printed before the floor, matching the wording of the descriptions:
    // what is tested, then what it is tested against.
    std::printf("  %s\n    %d paired rounds: %.3f s against %.3f s; ratio %.2f (target <= %.2f)%s\n", what.c_str(),
                times.rounds(), times.measuredMedian(), times.floorMedian(), ratio, target,
                ratio <= target ? "" : "  MISSED");
    // Output to a pipe or file is buffered in blocks; flushing shows each result as soon as it is
    // known.
    std::fflush(stdout);
  }

  std::vector<const char*> showNamed() const {
    std::vector<const char*> args{m_tool.c_str(), "show", "--json"};
    for (const std::string& path : *m_paths) args.push_back(path.c_str());
    return args;
  }

  std::vector<const char*> withJobs(std::vector<const char*> args, const char* jobs) const {
    if (jobs) args.insert(args.begin() + 2, {"--jobs", jobs});
    return args;
  }
  std::vector<const char*> show(const char* jobs) const {
    return withJobs({m_tool.c_str(), "show", "--json", m_folder.c_str()}, jobs);
  }
  // Every run writes a title of its own, so every run changes every file, after a run that was cut too.
  const std::string& nextTitle() { return m_title = "Benchmark movie " + std::to_string(m_writes++); }
  std::vector<const char*> set(const char* jobs) {
    std::vector<const char*> args{m_tool.c_str(), "set", "--no-sync", "--movie", nextTitle().c_str()};
    for (const std::string& path : *m_paths) args.push_back(path.c_str());
    return withJobs(args, jobs);
  }
  std::vector<const char*> import(const char* jobs) {
    writeRecords(m_records, *m_paths, nextTitle());
    return withJobs({m_tool.c_str(), "import", "--no-sync", m_records.c_str()}, jobs);
  }

  double runOnce(const Command& command, const char* jobs, double cut) {
    const double seconds = timedRun(command(jobs), m_environment.data(), cut);
    if (seconds > 0 && !m_title.empty()) expectWritten();
    return seconds;
  }

  // A write that did not happen would time nothing.
  void expectWritten() const {
    for (const std::string& path : {m_paths->front(), m_paths->back()}) {
      char movie[kMovieWidth + 1] = {};
      const int fd = ::open(path.c_str(), O_RDONLY);
      const bool read = fd >= 0 && ::pread(fd, movie, kMovieWidth, kDataSize) == static_cast<ssize_t>(kMovieWidth);
      if (fd >= 0) ::close(fd);
      if (read && m_title == movie) continue;
      std::fprintf(stderr, "bench_slow: %s does not hold \"%s\" after the write\n", path.c_str(), m_title.c_str());
      std::exit(1);
    }
  }

  void search(const char* what, unsigned cores, const Command& command) {
    const std::size_t counts = std::size(kJobsTried);
    std::vector<std::string> jobsText;
    for (unsigned jobs : kJobsTried) jobsText.push_back(std::to_string(jobs));
    std::vector<double> defaults;
    std::vector<std::vector<double>> times(counts);  // negative: cut
    double lastDefault = runOnce(command, nullptr, 600);  // a warm-up, not kept
    for (int round = 0; round < kRounds; ++round) {
      defaults.push_back(runOnce(command, nullptr, 600));
      lastDefault = PairedSamples::median(defaults);
      for (std::size_t turn = 0; turn < counts; ++turn) {
        const std::size_t i = (turn + static_cast<std::size_t>(round) * 4) % counts;
        times[i].push_back(runOnce(command, jobsText[i].c_str(), std::max(0.05, kCutAfter * lastDefault)));
      }
    }
    std::printf("%s, %u core%s, %s, %d files; median of %d rounds in turns, seconds:\n", m_storage.key, cores,
                cores == 1 ? "" : "s", what, m_storage.files, kRounds);
    std::size_t best = counts;
    for (std::size_t i = 0; i < counts; ++i) {
      const double median = medianOf(times[i]);
      if (median > 0) std::printf(" -j%u %.3f", kJobsTried[i], median);
      else std::printf(" -j%u cut", kJobsTried[i]);
      if (median > 0 && (best == counts || median < medianOf(times[best]))) best = i;
    }
    std::printf("; default %.3f\n", PairedSamples::median(defaults));
    if (best == counts) {
      std::printf("  every --jobs N was cut: the default is faster than all of them\n");
      std::fflush(stdout);
      return;
    }
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
      const double bestTime = times[best][static_cast<std::size_t>(round)];
      ratios.push_back(bestTime > 0 ? defaults[static_cast<std::size_t>(round)] / bestTime : 0);
    }
    const double ratio = PairedSamples::median(ratios);
    std::printf("  default against -j%u, the fastest: %d paired rounds, ratio %.2f (target <= %.2f)%s\n",
                kJobsTried[best], kRounds, ratio, kTarget, ratio <= kTarget ? "" : "  MISSED");
    std::fflush(stdout);
  }

  // A cut run counts as slower than any that finished.
  static double medianOf(const std::vector<double>& times) {
    std::vector<double> sorted(times);
    for (double& time : sorted)
      if (time < 0) time = 1e9;
    const double median = PairedSamples::median(sorted);
    return median >= 1e9 ? -1 : median;
  }

  const std::string& m_tool;
  const Storage& m_storage;
  std::vector<char*> m_environment;
  std::string m_folder;
  const std::vector<std::string>* m_paths = nullptr;
  std::string m_records;
  std::string m_title;
  unsigned m_writes = 0;
};

void runStorage(const std::string& tool, const Storage& storage) {
  std::string folder = std::string(storage.parent) + "/velmora-slow-XXXXXX";
  if (!::mkdtemp(folder.data())) std::exit(1);
  const std::vector<std::string> paths = makeFiles(folder, storage.files);
  std::vector<std::string> added;
  if (storage.delayMicroseconds)
    added = {"LD_PRELOAD=" SLOW_STORAGE_LIBRARY, "VELMORA_SLOW_ROOT=" + folder,
             std::string("VELMORA_SLOW_MICROSECONDS=") + storage.delayMicroseconds};
  std::printf("== %s: %s, %d files ==\n", storage.key, storage.name, storage.files);
  cpu_set_t given;
  if (::sched_getaffinity(0, sizeof given, &given) != 0) std::exit(1);
  for (unsigned cores : kCoresTried) {
    useCores(given, cores);
    Matrix(tool, storage, environmentWith(added)).run(folder, paths, cores);
  }
  if (::sched_setaffinity(0, sizeof given, &given) != 0) std::exit(1);
  if (storage.comparesWays) Matrix(tool, storage, environmentWith(added)).compareWays(folder, paths);
  std::filesystem::remove_all(folder);
}

// `set` names every file on its command line, which past the usual limit on arguments (a quarter
// of the stack's) needs a larger stack.
void allowLongCommandLines() {
  rlimit stack{};
  if (::getrlimit(RLIMIT_STACK, &stack) != 0) return;
  stack.rlim_cur = std::min<rlim_t>(stack.rlim_max, rlim_t{256} << 20);
  ::setrlimit(RLIMIT_STACK, &stack);
}

}  // namespace

int main(int argc, char** argv) {
  allowLongCommandLines();
  std::string tool = VELMORA_TAG_BINARY;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tool") == 0 && i + 1 < argc) tool = argv[++i];
    else only.push_back(argv[i]);
  }
  double load[3] = {};
  if (::getloadavg(load, 3) == 3) std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  for (const Storage& storage : kStorages)
    if (only.empty() || std::find(only.begin(), only.end(), storage.key) != only.end()) runStorage(tool, storage);
  if (::getloadavg(load, 3) == 3) std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  return 0;
}
