// CMovieTag::Load and Save, and `velmora-tag show --json` and `set` as whole processes, each against
// the bare system calls the same work needs. Each ratio is the median of paired rounds, the two
// sides run in turns, so one noisy round cannot decide it.
#include "MovieTag.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kManyFiles = 100000;
constexpr int kRounds = 9;
constexpr std::size_t kDataSize = 2048;

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Paired {
  double floor;     // median seconds
  double measured;  // median seconds
  double ratio;     // median of the rounds' ratios
};

// Rounds of floor then measured, one after the other, so drift hits both alike.
Paired paired(const std::function<void()>& floor, const std::function<void()>& measured) {
  std::vector<double> floors, measureds, ratios;
  for (int round = 0; round < kRounds; ++round) {
    floors.push_back(seconds(floor));
    measureds.push_back(seconds(measured));
    ratios.push_back(measureds.back() / floors.back());
  }
  return {median(floors), median(measureds), median(ratios)};
}

void report(const char* what, const Paired& times, double target, int files) {
  std::printf("%-32s floor %7.0f ns/file  measured %7.0f ns/file  ratio %.2f (target <= %.2f)%s\n", what,
              times.floor / files * 1e9, times.measured / files * 1e9, times.ratio, target,
              times.ratio <= target ? "" : "  MISSED");
}

std::vector<std::string> makeFiles(const std::string& folder, int count) {
  std::string bytes(kDataSize + 128, 'x');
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
  unsigned char tail[128];
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat status;
    ::fstat(fd, &status);
    if (::pread(fd, tail, sizeof tail, status.st_size - 128) != 128) std::exit(1);
    ::close(fd);
  }
}

void floorSave(const std::vector<std::string>& paths) {
  unsigned char trailer[128] = {};
  std::memcpy(trailer + 121, "KELMTAG", 7);
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (::pwrite(fd, trailer, sizeof trailer, kDataSize) != 128) std::exit(1);
    ::close(fd);
  }
}

// What `set` must do per file at the least: open for writing, a status call, read the tail, write it.
void floorSet(const std::vector<std::string>& paths) {
  unsigned char tail[128];
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || ::pread(fd, tail, sizeof tail, status.st_size - 128) != 128) std::exit(1);
    tail[0] = 'S';
    if (::pwrite(fd, tail, sizeof tail, status.st_size - 128) != 128) std::exit(1);
    ::close(fd);
  }
}

// `mustSucceed` false: a run that reports a failure by its status is as good.
void runProcess(std::vector<const char*> args, bool mustSucceed = true) {
  args.push_back(nullptr);
  char** argv = const_cast<char**>(args.data());
  const char* program = args[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!mustSucceed) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) std::exit(1);
  ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || (mustSucceed && WEXITSTATUS(status) != 0)) std::exit(1);
}

}  // namespace

std::string makeFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::exit(1);
  return folder;
}

// `set` over the files, named on one command line as a user's shell would expand them.
void benchSet(const std::vector<std::string>& paths) {
  std::vector<const char*> args{VELMORA_TAG_BINARY, "set", "--movie", "S"};
  for (const std::string& path : paths) args.push_back(path.c_str());
  report("velmora-tag set", paired([&] { floorSet(paths); }, [&] { runProcess(args); }), 1.3, kFiles);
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
    return seconds([&] { runProcess({VELMORA_TAG_BINARY, "import", path.c_str()}, false); });
  };
  std::vector<double> base, perFewer, perMore;
  for (int round = 0; round < kRounds; ++round) {
    base.push_back(import(one));
    perFewer.push_back((import(fewer) - base.back()) / kFewer);
    perMore.push_back((import(more) - base.back()) / kMore);
  }
  const double fewerNs = median(perFewer) * 1e9, moreNs = median(perMore) * 1e9;
  std::printf("import, %d and %d members: %.0f and %.0f ns/member, ratio %.2f (target <= 1.50)%s\n", kFewer, kMore,
              fewerNs, moreNs, moreNs / fewerNs, moreNs / fewerNs <= 1.5 ? "" : "  MISSED");
  std::filesystem::remove_all(folder);
}

void benchShowMany() {
  const std::string folder = makeFolder();
  makeFiles(folder, kManyFiles);
  const auto floor = [&] { runProcess({TAG_FLOOR_BINARY, folder.c_str()}); };
  std::printf("show over %d files, %u cores\n", kManyFiles, std::thread::hardware_concurrency());
  report("velmora-tag show --json --jobs 1",
         paired(floor, [&] { runProcess({VELMORA_TAG_BINARY, "show", "--json", "--jobs", "1", folder.c_str()}); }), 1.1,
         kManyFiles);
  report("velmora-tag show --json --jobs 8",
         paired(floor, [&] { runProcess({VELMORA_TAG_BINARY, "show", "--json", "--jobs", "8", folder.c_str()}); }), 0.35,
         kManyFiles);
  std::filesystem::remove_all(folder);
}

int main(int argc, char** argv) {
  const std::string folder = makeFolder();
  const std::vector<std::string> paths = makeFiles(folder, kFiles);
  CMovieTag tag;

  report("CMovieTag::Load", paired([&] { floorLoad(paths); }, [&] {
           for (const std::string& path : paths) tag.Load(path.c_str());
         }), 1.3, kFiles);
  report("CMovieTag::Save", paired([&] { floorSave(paths); }, [&] {
           for (const std::string& path : paths)
             if (!tag.Save(path.c_str())) std::exit(1);
         }), 1.6, kFiles);
  report("velmora-tag show --json",
         paired([&] { runProcess({TAG_FLOOR_BINARY, folder.c_str()}); },
                [&] { runProcess({VELMORA_TAG_BINARY, "show", "--json", folder.c_str()}); }),
         1.3, kFiles);
  benchSet(paths);
  benchImportMembers();
  std::filesystem::remove_all(folder);
  // The 100,000-file runs take a while; `bench_tag quick` leaves them out.
  if (argc < 2 || std::strcmp(argv[1], "quick") != 0) benchShowMany();
  return 0;
}
