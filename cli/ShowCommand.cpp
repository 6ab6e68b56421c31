#include "ShowCommand.h"

#include "FileFacts.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "TagReading.h"

#include <cerrno>
#include <thread>

namespace velmora {

ShowCommand::ShowCommand(Reporter& reporter, OutputBuffer& out, TagPrinter::Format format, unsigned threads)
    : m_reporter(reporter),
      m_out(out),
      m_format(format),
      m_threads(threads ? threads : std::thread::hardware_concurrency()),
      m_waitForLongRun(threads == 0),
      m_walker(reporter, [this](const FilePlace& place, const FileWalker::Folder& folder) {
        add(ShowJob(place.path, static_cast<std::size_t>(place.name ? place.name - place.path : 0), folder));
      }) {
  if (format == TagPrinter::Format::Csv) m_out.append(TagPrinter::kCsvHeader);
}

void ShowCommand::show(const char* path) {
  // Alone, the read itself tells a folder from a file. The pool reads later, so a status call
  // sorts the command line's folders out first.
  if (!startPoolWhenDue()) return add(ShowJob(path));
  FileFacts facts;
  if (facts.read(path) && facts.kind() == FileFacts::Kind::Folder)
    m_walker.walk(path);
  else
    add(ShowJob(path));
}

bool ShowCommand::startPoolWhenDue() {
  if (!m_pool && m_threads > 1 && (!m_waitForLongRun || m_files >= kFilesAlone))
    m_pool = std::make_unique<ShowPool>(
        m_threads, [this](ShowJob& job) { read(job); }, [this](ShowJob& job) { handBack(job); });
  return m_pool != nullptr;
}

void ShowCommand::add(ShowJob job) {
  ++m_files;
  if (startPoolWhenDue()) return m_pool->add(std::move(job));
  read(job);
  handBack(job);
}

// POSIX opens a folder and then finds it is one; Windows refuses to open it as a file, and only
// then is it worth a status call.
bool ShowCommand::isFolder(const char* path, const TagReading& reading) {
  if (reading.error() == EISDIR && !reading.failedToOpen()) return true;
  FileFacts facts;
  return reading.error() == EACCES && reading.failedToOpen() && facts.read(path) &&
         facts.kind() == FileFacts::Kind::Folder;
}

// On any thread: touches nothing but the job.
void ShowCommand::read(ShowJob& job) const {
  const FilePlace place = job.folder ? job.folder->place(job.path.c_str(), job.path.c_str() + job.nameOffset)
                                     : FilePlace(job.path.c_str());
  const TagReading reading = TagReading::ofPath(place);
  if (!reading.isKnown()) {
    job.isFolder = !job.folder && isFolder(job.path.c_str(), reading);
    job.failed = !job.isFolder;
    job.message = readingProblem(reading);
    return;
  }
  CMovieTag tag;
  tag.takeReading(reading);
  TagPrinter printer(job.out, m_format);
  if (!printer.print(job.path.c_str(), tag))
    job.message = "not UTF-8 throughout, so CSV cannot keep its bytes; use --json for it";
  job.failed = !job.message.empty();
}

void ShowCommand::handBack(ShowJob& job) {
  if (job.isFolder) {
    --m_files;
    return m_walker.walk(job.path.c_str());
  }
  m_out.append(job.out);
  if (job.failed) m_reporter.error(job.path.c_str(), job.message.c_str());
  m_reporter.fileDone();
}

void ShowCommand::finish() {
  if (m_pool) m_pool->finish();
}

}  // namespace velmora
