/*
 * Applies each tag change at once through m_alone when there is no pool, and otherwise collects
 * changes into batches that worker threads run. The public calls all go through add(), submit()
 * passes a batch on, and handBack() reports it and releases its paths. add() submits only a full
 * batch, so the last, partly filled one is left to finish().
 */
#include "EditPool.h"

#include "FreeDescriptors.h"
#include "PathSpelling.h"
#include "Reporter.h"

namespace velmora {

EditPool::EditPool(Reporter& reporter, OutputBuffer& out, const EditCommand::Options& options, unsigned threads)
    : m_reporter(reporter), m_options(options), m_alone(reporter, out, options) {
  // m_pool stays null here, which is what sends add() down the m_alone branch.
  if (options.dryRun) return;
  // One descriptor per thread, a few left for the rest of the process.
  m_pool = BatchPool<EditBatch>::chosen(
      threads, FreeDescriptors::count() / 2, EditBatch::kMostItems,
      [this, &out](EditBatch& batch) { batch.run(m_options, out, m_reporter); },
      [this](const EditBatch& batch) { handBack(batch); });
}

void EditPool::set(const char* path, FieldEdits edits) { add(EditBatch::Kind::Set, path, std::move(edits), {}); }

void EditPool::remove(const char* path) { add(EditBatch::Kind::Remove, path, {}, {}); }

void EditPool::error(const char* path, std::string message) {
  add(EditBatch::Kind::Error, path, {}, std::move(message));
}

void EditPool::add(EditBatch::Kind kind, const char* path, FieldEdits edits, std::string message) {
  if (!m_pool) {
    m_reporter.setContext(m_context);
    switch (kind) {
      case EditBatch::Kind::Set: m_alone.setFields(path, std::move(edits)); break;
      case EditBatch::Kind::Remove: m_alone.removeTag(path); break;
      case EditBatch::Kind::Error: m_reporter.error(path, message.c_str()); break;
    }
    m_reporter.setContext("");
    return m_reporter.fileDone();
  }
  // insert() yields false for a path still pending. Errors change no file, so they neither wait
  // nor are recorded.
  if (m_threaded && kind != EditBatch::Kind::Error && !m_outstanding.insert(PathSpelling::of(path)).second) {
    m_pool->drain();
    // Handing back the earlier change erased the path, so it is recorded again for this one;
    // otherwise a third change to the file would not wait.
    m_outstanding.insert(PathSpelling::of(path));
  }
  m_pool->filling().add({kind, path, std::move(edits), std::move(message), m_context});
  if (m_pool->filling().isFull(m_pool->batchFiles())) submit();
}

// Until the threads take a batch, each is done before submit() returns, and a file given twice in
// the one being filled is changed in turn: nothing is outstanding.
void EditPool::submit() {
  if (!m_threaded && !m_pool->worksAlone()) {
    m_threaded = true;
    // These items were added while m_threaded was still false, so add() did not record their
    // paths.
    for (const EditBatch::Item& item : m_pool->filling().items())
      if (item.kind != EditBatch::Kind::Error) m_outstanding.insert(PathSpelling::of(item.path));
  }
  m_pool->submit();
}

void EditPool::handBack(const EditBatch& batch) {
  batch.handBack(m_reporter);
  if (!m_threaded) return;
  for (const EditBatch::Item& item : batch.items())
    if (item.kind != EditBatch::Kind::Error) m_outstanding.erase(PathSpelling::of(item.path));
}

void EditPool::finish() {
  if (m_pool) m_pool->finish();
}

}  // namespace velmora
