#pragma once

#include "FileWalker.h"
#include "ShowPool.h"
#include "TagPrinter.h"

#include <memory>

namespace velmora {

class OutputBuffer;
class Reporter;
class TagReading;

// `show`: prints each file's tag in the order of the command line and of the walk. Reading goes
// to a pool of threads when asked (`threads` above 1) or, by default, once a run is long enough
// to gain from one; the output is the same either way.
class ShowCommand {
public:
  // `threads` 0: the number of cores, once the first kFilesAlone files are done.
  ShowCommand(Reporter& reporter, OutputBuffer& out, TagPrinter::Format format, unsigned threads);

  void show(const char* path);
  void finish();

private:
  static constexpr std::size_t kFilesAlone = 1000;

  void add(ShowJob job);
  void read(ShowJob& job) const;
  static bool isFolder(const char* path, const TagReading& reading);
  void handBack(ShowJob& job);
  bool startPoolWhenDue();

  Reporter& m_reporter;
  OutputBuffer& m_out;
  TagPrinter::Format m_format;
  unsigned m_threads;
  bool m_waitForLongRun;
  std::size_t m_files = 0;
  FileWalker m_walker;
  std::unique_ptr<ShowPool> m_pool;
};

}  // namespace velmora
