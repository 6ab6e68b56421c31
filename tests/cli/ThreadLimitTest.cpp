// The real velmora-tag where the system gives fewer threads than asked, or none: every command
// does all its work with what it got, says nothing of it and exits as it would with them all.
#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace velmora::test;

namespace {

using ThreadLimitTest = ToolFixture;

constexpr int kFiles = 40;

void limit(int resource, rlim_t value) {
  const rlimit both{value, value};
  ::setrlimit(resource, &both);
}

struct ThreadLimit {
  const char* name;
  const char* jobs;
  std::function<void()> inChild;
  bool countsProcesses;  // RLIMIT_NPROC, which binds only an ordinary user
};

std::string movie(int i) { return "M" + std::to_string(i); }

}  // namespace

TEST_F(ThreadLimitTest, EveryCommandDoesAllItsWorkWithTheThreadsItGets) {
  // The process itself is one of the user's: no thread may start.
  std::vector<ThreadLimit> limits = {{"nproc", "8", [] { limit(RLIMIT_NPROC, 1); }, true}};
#ifdef VELMORA_SANITIZED
  // The leak check at exit needs a thread of its own, which the limit refuses.
  limits[0].inChild = [] {
    ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    limit(RLIMIT_NPROC, 1);
  };
  std::printf("[ SKIPPED  ] the address-space limits: the sanitizers reserve more than they allow\n");
#else
  limits.push_back({"as50", "8", [] { limit(RLIMIT_AS, 50'000 * 1024); }, false});
  limits.push_back({"as400", "64", [] { limit(RLIMIT_AS, 400'000'000); }, false});
#endif
  for (const ThreadLimit& l : limits) {
    const std::string folder = m_dir.folder(l.name);
    ::chmod(folder.c_str(), 0777);  // the ordinary user renames in it
    std::vector<std::string> paths;
    std::string records;
    for (int i = 0; i < kFiles; ++i) {
      paths.push_back(file(std::string(l.name) + "/f" + std::to_string(i) + ".avi",
                           movieData(200) + makeTrailer({movie(i), "", "", "", "", 0})));
      ::chmod(paths.back().c_str(), 0666);
      records += "{\"path\":\"" + paths.back() + "\",\"author\":\"A\"}\n";
    }
    const std::string recordFile = file(std::string(l.name) + ".jsonl", records);
    const ToolRun expectedShow = run({"show", "--jobs", "1", "--json", folder});
    const auto limited = [&](std::vector<std::string> args) {
      args.insert(args.begin() + 1, {"--jobs", l.jobs});
      return l.countsProcesses ? runAsOrdinaryUser(args, l.inChild) : run(args, l.inChild);
    };
    const auto expectQuietSuccess = [&](const ToolRun& result, const char* command) {
      EXPECT_EQ(result.status, 0) << l.name << " " << command;
      EXPECT_EQ(result.err, "") << l.name << " " << command;
    };

    const ToolRun shown = limited({"show", "--json", folder});
    expectQuietSuccess(shown, "show");
    EXPECT_EQ(shown.out, expectedShow.out) << l.name;
    std::vector<std::string> set = {"set", "--comment", "C"};
    set.insert(set.end(), paths.begin(), paths.end());
    expectQuietSuccess(limited(set), "set");
    expectQuietSuccess(limited({"import", recordFile}), "import");
    std::vector<std::string> rename = {"rename", "{movie}"};
    rename.insert(rename.end(), paths.begin(), paths.end());
    expectQuietSuccess(limited(rename), "rename");
    for (int i = 0; i < kFiles; ++i)
      EXPECT_EQ(readFile(m_dir.path(std::string(l.name) + "/" + movie(i) + ".avi")),
                movieData(200) + makeTrailer({movie(i), "A", "", "C", "", 0}))
          << l.name << " " << i;
  }
}

// On one core the default works every file on the thread that adds them, in batches that grow:
// what it prints and writes must be what one thread gives, a file named twice included.
TEST_F(ThreadLimitTest, OneCoreByDefaultPrintsAndWritesWhatOneThreadDoes) {
  const auto oneCore = [] {
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(static_cast<std::size_t>(::sched_getcpu()), &first);
    ::sched_setaffinity(0, sizeof first, &first);
  };
  std::vector<std::string> paths;
  for (int folder = 0; folder < 4; ++folder) {
    m_dir.folder("lib" + std::to_string(folder));
    for (int i = 0; i < 300; ++i)
      paths.push_back(file("lib" + std::to_string(folder) + "/f" + std::to_string(i * 37 % 300) + ".avi",
                           movieData(200) + makeTrailer({movie(i), "", "", "", "", i % 6})));
  }
  EXPECT_EQ(run({"show", "--json", m_dir.path(".")}, oneCore).out,
            run({"show", "--jobs", "1", "--json", m_dir.path(".")}).out);
  std::vector<std::string> set = {"set", "--comment", "C"};
  set.insert(set.end(), paths.begin(), paths.end());
  set.push_back(paths.front());
  const ToolRun written = run(set, oneCore);
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.err, "");
  std::string records;
  for (std::size_t i = 0; i < paths.size(); ++i) records += "{\"path\":\"" + paths[i] + "\",\"author\":\"A\"}\n";
  records += "{\"path\":\"" + paths.front() + "\",\"author\":\"B\"}\n";
  const ToolRun imported = run({"import", file("records.jsonl", records)}, oneCore);
  EXPECT_EQ(imported.status, 0);
  EXPECT_EQ(imported.err, "");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const int inFolder = static_cast<int>(i % 300);
    EXPECT_EQ(readFile(paths[i]), movieData(200) + makeTrailer({movie(inFolder), i ? "A" : "B", "", "C", "", inFolder % 6}))
        << paths[i];
  }
}
