/*
 * Runs a batch's changes on a writing thread, keeping their messages, then passes these and the
 * failure flag to the adding thread's reporter. The order is run, handBack, then clear before
 * refilling.
 */
#include "EditBatch.h"

#include "Reporter.h"

#include <stdexcept>

namespace velmora {

void EditBatch::run(const EditCommand::Options& options, OutputBuffer& out, Reporter& live) {
  // Every thread shares `out`, which only a dry run writes to.
  if (options.dryRun) throw std::logic_error("EditBatch: a dry run would share one output between threads");
  Reporter reporter(m_messages, live);
  EditCommand command(reporter, out, options);
  for (Item& item : m_items) {
    reporter.setContext(item.context);
    switch (item.kind) {
      // The edits are moved out, so a filled batch can be run only once.
      case Kind::Set: command.setFields(item.path.c_str(), std::move(item.edits)); break;
      case Kind::Remove: command.removeTag(item.path.c_str()); break;
      case Kind::Error: reporter.error(item.path.c_str(), item.message.c_str()); break;
    }
  }
  m_failed = reporter.anyFailed();
}

void EditBatch::handBack(Reporter& reporter) const {
  reporter.passOn(m_messages, m_failed);
  // Error items count as done files too.
  for (std::size_t i = 0; i < m_items.size(); ++i) reporter.fileDone();
}

void EditBatch::clear() {
  m_items.clear();
  m_messages.clear();
  m_failed = false;
}

}  // namespace velmora
