// A file system that forgets every change not flushed to it when it is unplugged, mounted in a
// folder for the life of the object (unpluggable_fs over FUSE). POSIX only.
#pragma once

#include <string>
#include <sys/types.h>

namespace velmora::test {

class UnpluggableMount {
public:
  // Mounts on `folder`, an empty folder; problem() says why when it cannot.
  explicit UnpluggableMount(const std::string& folder);
  ~UnpluggableMount();
  UnpluggableMount(const UnpluggableMount&) = delete;
  UnpluggableMount& operator=(const UnpluggableMount&) = delete;

  // Empty once mounted: otherwise the reason for a test to skip.
  const std::string& problem() const { return m_problem; }
  std::string path(const std::string& name) const { return m_folder + "/" + name; }

  // A file with `bytes`, flushed, so that it survives an unplug as it is.
  std::string durableFile(const std::string& name, const std::string& bytes) const;
  // What was not flushed is gone at once.
  void unplug() const { control(".unplug"); }
  // The same after `changes` more changing calls, which then fail, like every later one, until
  // replug(): a power cut at that instant of a program's run.
  void cutAfter(int changes) const { control(".cut-after-" + std::to_string(changes)); }
  void replug() const { control(".replug"); }

private:
  void control(const std::string& name) const;
  bool waitUntilMounted() const;

  std::string m_folder;
  std::string m_problem;
  pid_t m_server = -1;
};

}  // namespace velmora::test
