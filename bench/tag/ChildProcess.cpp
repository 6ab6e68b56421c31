/*
 * Runs one child process at a time, blocking until it ends, and turns the kernel's accounting for
 * it into seconds; environmentWith builds an environment array to hand to it.
 */
#include "ChildProcess.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ChildUsage runChild(std::vector<const char*> args, bool mustSucceed, char** environment) {
  // The null ends argv for posix_spawn; args is a by-value copy, so the caller's list stays
  // unchanged.
  args.push_back(nullptr);
  char** argv = const_cast<char**>(args.data());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!mustSucceed) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  // posix_spawn does not search PATH, so args[0] must be a path to the program.
  if (posix_spawn(&pid, args[0], &actions, nullptr, argv, environment ? environment : environ) != 0) std::exit(1);
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  posix_spawn_file_actions_destroy(&actions);
  // Death by a signal ends the benchmark even when mustSucceed is false.
  if (!WIFEXITED(status) || (mustSucceed && WEXITSTATUS(status) != 0)) std::exit(1);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
  };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::vector<char*> environmentWith(std::vector<std::string>& added) {
  std::vector<char*> all;
  for (char** entry = environ; *entry; ++entry) all.push_back(*entry);
  // These point into the strings' own buffers, so changing `added` can leave them dangling.
  for (std::string& entry : added) all.push_back(entry.data());
  all.push_back(nullptr);
  return all;
}
