#include "UsableCores.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sched.h>
#include <string>
#include <thread>

namespace velmora {

namespace {

constexpr unsigned kNoLimit = ~0u;

// The quota in whole processors, rounded up; kNoLimit when there is none.
unsigned processorsOf(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return kNoLimit;
  return static_cast<unsigned>(std::min<long long>((quota + period - 1) / period, kNoLimit - 1));
}

// The process's own group under `controller` ("" for the unified hierarchy), from /proc/self/cgroup.
std::string groupOf(const std::string& controller) {
  std::ifstream groups("/proc/self/cgroup");
  for (std::string line; std::getline(groups, line);) {
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    if (controller.empty() ? controllers == ",," : controllers.find("," + controller + ",") != std::string::npos)
      return line.substr(second + 1);
  }
  return {};
}

// cgroup v2: "max PERIOD" or "QUOTA PERIOD".
unsigned unifiedLimit(const std::string& folder) {
  std::ifstream file(folder + "/cpu.max");
  std::string quotaText;
  long long quota = 0, period = 0;
  if (!(file >> quotaText >> period)) return kNoLimit;
  const char* end = quotaText.data() + quotaText.size();
  if (std::from_chars(quotaText.data(), end, quota).ptr != end) return kNoLimit;  // "max"
  return processorsOf(quota, period);
}

// cgroup v1: a quota of -1 is none.
unsigned v1Limit(const std::string& folder) {
  std::ifstream quotaFile(folder + "/cpu.cfs_quota_us"), periodFile(folder + "/cpu.cfs_period_us");
  long long quota = 0, period = 0;
  if (!(quotaFile >> quota) || !(periodFile >> period)) return kNoLimit;
  return processorsOf(quota, period);
}

// The process's own group first, then the top of the hierarchy, which a container usually shows.
unsigned quotaLimit() {
  const std::string unified = groupOf(""), v1 = groupOf("cpu");
  return std::min({unifiedLimit("/sys/fs/cgroup" + unified), unifiedLimit("/sys/fs/cgroup"),
                   v1Limit("/sys/fs/cgroup/cpu" + v1), v1Limit("/sys/fs/cgroup/cpu")});
}

unsigned affinityCount() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

}  // namespace

unsigned UsableCores::count() {
  return std::max(1u, std::min(affinityCount(), quotaLimit()));
}

}  // namespace velmora
