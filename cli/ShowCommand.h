#pragma once

#include "FileWalker.h"
#include "BatchPool.h"
#include "ShowBatch.h"
#include "TagPrinter.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace velmora {

class OutputBuffer;
class Reporter;
class TagReading;

// `show`: prints each file's tag in the order of the command line and of the walk. Reading goes
// to a pool of threads from the first file unless one thread is asked for; the output is the
// same either way. Named paths go to the pool as they are, with no status call of their own; one
// that turns out to be a folder is walked in its place, the files named after it kept until then.
// The descriptors free at the start are shared between the walk's open folders and the reading
// threads, one file each, so no file fails for a descriptor the tool itself holds.
class ShowCommand {
public:
  // `threads` 0: as many as keep the cores busy, more while reads wait on their storage.
  // `anyFile`: a walk lists files that have no tag and do not look like movies too.
  ShowCommand(Reporter& reporter, OutputBuffer& out, TagPrinter::Format format, CodePage codePage, unsigned threads,
              bool anyFile = false, const FieldValues* values = nullptr);

  void show(const char* path);
  void finish();

private:
  using Outcome = ShowBatch::Outcome;

  void visit(const FilePlace& place, const FileWalker::Folder& folder);
  void showAlone(const FilePlace& place, bool named);
  void addToPool(const FilePlace& place, const FileWalker::Folder& folder, bool named);
  void handBack(const ShowBatch& batch);
  void walkNamedFolders();
  void handBackKept();
  Outcome read(const FilePlace& place, bool named, std::string& out, std::string& message) const;
  void drain();
  // Half for folders; one more opens for a moment while no file is read (FileWalker).
  static std::size_t folderLimit(std::size_t descriptors) { return std::max<std::size_t>(1, descriptors / 2); }
  static std::size_t filesFitting(std::size_t descriptors);
  static bool isFolder(const char* path, const TagReading& reading);
  static Outcome shownWithNote(const TagReading& reading, std::string& message);

  Reporter& m_reporter;
  OutputBuffer& m_out;
  TagPrinter::Format m_format;
  const FieldValues* m_values;  // show -f's
  CodePage m_codePage;
  bool m_anyFile;
  std::size_t m_descriptors;  // free at the start
  std::string m_record, m_message;  // one file's, kept to spare an allocation per file
  FileWalker m_walker;
  std::unique_ptr<BatchPool<ShowBatch>> m_pool;
  // A named folder met in a batch handed back, to be walked before what was named after it.
  std::string m_namedFolder;
  bool m_keeping = false;  // named files handed back go to m_kept until the folder is walked
  std::deque<ShowBatch::Kept> m_kept;
};

}  // namespace velmora
