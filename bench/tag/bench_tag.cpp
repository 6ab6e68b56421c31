// CMovieTag::Load and Save, and `velmora-tag show --json` as a whole process, each against the
// bare system calls the same work needs. Prints times per file and the ratios.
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
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 9;
constexpr std::size_t kDataSize = 2048;

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Best of several rounds for both sides, taken in turns so drift hits both alike.
std::pair<double, double> bestOf(const std::function<void()>& floor, const std::function<void()>& measured) {
  double bestFloor = 1e9, bestMeasured = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    bestFloor = std::min(bestFloor, seconds(floor));
    bestMeasured = std::min(bestMeasured, seconds(measured));
  }
  return {bestFloor, bestMeasured};
}

void report(const char* what, std::pair<double, double> times, double target, int files) {
  const double ratio = times.second / times.first;
  std::printf("%-22s floor %8.0f ns/file  measured %8.0f ns/file  ratio %.2f (target <= %.1f)%s\n", what,
              times.first / files * 1e9, times.second / files * 1e9, ratio, target, ratio <= target ? "" : "  MISSED");
}

std::vector<std::string> makeFiles(const std::string& folder) {
  std::string bytes(kDataSize + 128, 'x');
  std::memcpy(&bytes[kDataSize], "Benchmark movie", 15);
  std::memcpy(&bytes[kDataSize + 112], "007", 3);
  std::memcpy(&bytes[kDataSize + 121], "KELMTAG", 7);
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/movie%05d.avi", (i * 7919) % kFiles);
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

void runProcess(const char* program, const char* first, const char* second, const char* third) {
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(first), const_cast<char*>(second),
                  const_cast<char*>(third), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) std::exit(1);
  ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  const std::vector<std::string> paths = makeFiles(folder);
  CMovieTag tag;

  report("CMovieTag::Load", bestOf([&] { floorLoad(paths); }, [&] {
           for (const std::string& path : paths) tag.Load(path.c_str());
         }), 1.3, kFiles);
  report("CMovieTag::Save", bestOf([&] { floorSave(paths); }, [&] {
           for (const std::string& path : paths)
             if (!tag.Save(path.c_str())) std::exit(1);
         }), 1.6, kFiles);
  report("velmora-tag show --json",
         bestOf([&] { runProcess(TAG_FLOOR_BINARY, folder.c_str(), nullptr, nullptr); },
                [&] { runProcess(VELMORA_TAG_BINARY, "show", "--json", folder.c_str()); }),
         1.3, kFiles);

  std::filesystem::remove_all(folder);
  return 0;
}
