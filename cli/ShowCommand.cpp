#include "ShowCommand.h"

#include "FileFacts.h"
#include "FreeDescriptors.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "TagReading.h"
#include "UsableCores.h"

#include <cerrno>

namespace velmora {

ShowCommand::ShowCommand(Reporter& reporter, OutputBuffer& out, TagPrinter::Format format, CodePage codePage,
                         unsigned threads)
    : m_reporter(reporter),
      m_out(out),
      m_format(format),
      m_codePage(codePage),
      m_descriptors(FreeDescriptors::count()),
      m_threads(threadsFitting(threads ? threads : UsableCores::count(), m_descriptors)),
      m_waitForLongRun(threads == 0),
      m_walker(
          reporter, [this](const FilePlace& place, const FileWalker::Folder& folder) { visit(place, folder); },
          [this] { drain(); }, folderLimit(m_descriptors)) {
  if (format == TagPrinter::Format::Csv) m_out.append(TagPrinter::csvHeader());
}

// Alone, the read itself tells a folder from a file. The pool reads later, so a status call
// sorts the command line's folders out first.
void ShowCommand::show(const char* path) {
  if (!startPoolWhenDue()) return showAlone(FilePlace(path), true);
  FileFacts facts;
  if (facts.read(path) && facts.kind() == FileFacts::Kind::Folder)
    m_walker.walk(path);
  else
    addToPool(FilePlace(path), nullptr);
}

void ShowCommand::visit(const FilePlace& place, const FileWalker::Folder& folder) {
  if (startPoolWhenDue())
    addToPool(place, folder);
  else
    showAlone(place, false);
}

bool ShowCommand::startPoolWhenDue() {
  if (!m_pool && m_threads > 1 && (!m_waitForLongRun || m_files >= kFilesAlone))
    m_pool = std::make_unique<ShowPool>(
        m_threads,
        [this](ShowBatch& batch) {
          batch.read([this](const FilePlace& place, std::string& out, std::string& message) {
            return read(place, false, out, message) == Outcome::Shown;
          });
        },
        [this](const ShowBatch& batch) { batch.handBack(m_out, m_reporter); });
  return m_pool != nullptr;
}

void ShowCommand::addToPool(const FilePlace& place, const FileWalker::Folder& folder) {
  ShowBatch& batch = m_pool->filling();
  batch.add(place, folder);
  if (batch.isFull()) m_pool->submit();
}

// Reads and prints in the walk, with no queue between.
void ShowCommand::showAlone(const FilePlace& place, bool named) {
  m_record.clear();
  const Outcome outcome = read(place, named, m_record, m_message);
  if (outcome == Outcome::Folder) return m_walker.walk(place.path);
  ++m_files;
  m_out.append(m_record);
  if (outcome == Outcome::Failed) m_reporter.error(place.path, m_message.c_str());
  m_reporter.fileDone();
}

// POSIX opens a folder and then finds it is one; Windows refuses to open it as a file, and only
// then is it worth a status call.
bool ShowCommand::isFolder(const char* path, const TagReading& reading) {
  if (reading.error() == EISDIR && !reading.failedToOpen()) return true;
  FileFacts facts;
  return reading.error() == EACCES && reading.failedToOpen() && facts.read(path) &&
         facts.kind() == FileFacts::Kind::Folder;
}

// On any thread: touches nothing but its arguments. `named`: given on the command line, so it
// may be a folder to walk.
ShowCommand::Outcome ShowCommand::read(const FilePlace& place, bool named, std::string& out,
                                       std::string& message) const {
  const TagReading reading = TagReading::ofPath(place);
  if (!reading.isKnown()) {
    if (named && isFolder(place.path, reading)) return Outcome::Folder;
    message = readingProblem(reading);
    return Outcome::Failed;
  }
  if (reading.isTooShort()) {
    message = kTooShortForATag;
    return Outcome::Failed;
  }
  CMovieTag tag;
  tag.takeReading(reading);
  TagPrinter printer(out, m_format, m_codePage);
  if (printer.print(place.path, tag)) return Outcome::Shown;
  message = "not UTF-8 throughout, so CSV cannot keep its bytes; use --json for it";
  return Outcome::Failed;
}

unsigned ShowCommand::threadsFitting(unsigned wanted, std::size_t descriptors) {
  const std::size_t forFiles = descriptors > folderLimit(descriptors) ? descriptors - folderLimit(descriptors) : 1;
  return static_cast<unsigned>(std::min<std::size_t>(wanted, forFiles));
}

void ShowCommand::drain() {
  if (m_pool) m_pool->drain();
}

void ShowCommand::finish() {
  if (m_pool) m_pool->finish();
}

}  // namespace velmora
