#include "EditPool.h"

#include "FreeDescriptors.h"
#include "Reporter.h"
#include "UsableCores.h"

#include <algorithm>

namespace velmora {

EditPool::EditPool(Reporter& reporter, OutputBuffer& out, const EditCommand::Options& options, unsigned threads)
    : m_reporter(reporter), m_options(options), m_alone(reporter, out, options) {
  // One descriptor per thread, a few left for the rest of the process.
  const std::size_t fitting = std::max<std::size_t>(1, FreeDescriptors::count() / 2);
  const auto most = static_cast<unsigned>(std::min<std::size_t>(threads ? threads : kMostThreads, fitting));
  if (options.dryRun || most < 2) return;
  m_pool = std::make_unique<BatchPool<EditBatch>>(
      threads ? most : (UsableCores::count() + 1) / 2, threads ? most : UsableCores::count(), most,
      EditBatch::kMostItems, [this, &out](EditBatch& batch) { batch.run(m_options, out); },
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
  if (kind != EditBatch::Kind::Error && !m_outstanding.insert(spelling(path)).second) {
    m_pool->drain();
    m_outstanding.insert(spelling(path));
  }
  m_pool->filling().add({kind, path, std::move(edits), std::move(message), m_context});
  if (m_pool->filling().isFull(m_pool->batchFiles())) m_pool->submit();
}

void EditPool::handBack(const EditBatch& batch) {
  batch.handBack(m_reporter);
  for (const EditBatch::Item& item : batch.items())
    if (item.kind != EditBatch::Kind::Error) m_outstanding.erase(spelling(item.path));
}

std::string EditPool::spelling(const std::string& path) {
  std::string same;
  same.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // After a leading "./" that was left out, a slash would make the path absolute.
    if (path[i] == '/' && (same.ends_with('/') || (same.empty() && i > 0))) continue;
    // "./" at the start or after a slash says nothing.
    if (path[i] == '.' && (same.empty() || same.ends_with('/')) && i + 1 < path.size() && path[i + 1] == '/') {
      ++i;
      continue;
    }
    same += path[i];
  }
  return same;
}

void EditPool::finish() {
  if (m_pool) m_pool->finish();
}

}  // namespace velmora
