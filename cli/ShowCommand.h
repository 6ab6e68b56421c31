#pragma once

#include "FileWalker.h"
#include "ShowPool.h"
#include "TagPrinter.h"

#include <algorithm>
#include <memory>
#include <string>

namespace velmora {

class OutputBuffer;
class Reporter;
class TagReading;

// `show`: prints each file's tag in the order of the command line and of the walk. Reading goes
// to a pool of threads when asked (`threads` above 1) or, by default, once a run is long enough
// to gain from one; the output is the same either way. The descriptors free at the start are
// shared between the walk's open folders and the reading threads, one file each, so no file
// fails for a descriptor the tool itself holds.
class ShowCommand {
public:
  // `threads` 0: the usable cores, once the first kFilesAlone files are done.
  ShowCommand(Reporter& reporter, OutputBuffer& out, TagPrinter::Format format, CodePage codePage, unsigned threads);

  void show(const char* path);
  void finish();

private:
  static constexpr std::size_t kFilesAlone = 1000;
  enum class Outcome { Shown, Failed, Folder };

  void visit(const FilePlace& place, const FileWalker::Folder& folder);
  void showAlone(const FilePlace& place, bool named);
  void addToPool(const FilePlace& place, const FileWalker::Folder& folder);
  Outcome read(const FilePlace& place, bool named, std::string& out, std::string& message) const;
  void drain();
  // Half for folders; one more opens for a moment while no file is read (FileWalker).
  static std::size_t folderLimit(std::size_t descriptors) { return std::max<std::size_t>(1, descriptors / 2); }
  static unsigned threadsFitting(unsigned wanted, std::size_t descriptors);
  static bool isFolder(const char* path, const TagReading& reading);
  bool startPoolWhenDue();

  Reporter& m_reporter;
  OutputBuffer& m_out;
  TagPrinter::Format m_format;
  CodePage m_codePage;
  std::size_t m_descriptors;  // free at the start
  unsigned m_threads;
  bool m_waitForLongRun;
  std::size_t m_files = 0;
  std::string m_record, m_message;  // one file's, kept to spare an allocation per file
  FileWalker m_walker;
  std::unique_ptr<ShowPool> m_pool;
};

}  // namespace velmora
