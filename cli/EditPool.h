#pragma once

#include "BatchPool.h"
#include "EditBatch.h"
#include "EditCommand.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace velmora {

class OutputBuffer;
class Reporter;

// Runs `set`, `remove` and `import`'s changes on a pool of threads, each file under its own lock,
// with every message in the order the changes were given. A file given again waits until its
// earlier change is done, so the last one given wins as it would on one thread. A dry run, whose
// every decision rests on the ones before it, and a run of one thread change each file in turn.
class EditPool {
public:
  // `threads` 0: as many as keep the cores busy, more while the files wait on their storage.
  EditPool(Reporter& reporter, OutputBuffer& out, const EditCommand::Options& options, unsigned threads);

  void set(const char* path, FieldEdits edits);
  void remove(const char* path);
  // A refusal found before the file is touched, in its place among the others.
  void error(const char* path, std::string message);
  // Put before each name from now on, such as the records' file and line.
  void setContext(std::string context) { m_context = std::move(context); }
  void finish();

private:
  void add(EditBatch::Kind kind, const char* path, FieldEdits edits, std::string message);
  void submit();
  void handBack(const EditBatch& batch);

  Reporter& m_reporter;
  EditCommand::Options m_options;
  std::string m_context;
  EditCommand m_alone;
  std::unique_ptr<BatchPool<EditBatch>> m_pool;
  std::unordered_set<std::string> m_outstanding;  // the paths of the changes not handed back yet
  bool m_threaded = false;  // the pool's threads have taken a batch: m_outstanding is kept
};

}  // namespace velmora
