#include "ShowCommand.h"

#include "FileFacts.h"
#include "FreeDescriptors.h"
#include "MovieTag.h"
#include "OutputBuffer.h"
#include "ReadingProblem.h"
#include "Reporter.h"
#include "TagReading.h"

#include <cerrno>

namespace velmora {

ShowCommand::ShowCommand(Reporter& reporter, OutputBuffer& out, TagPrinter::Format format, CodePage codePage,
                         unsigned threads, bool anyFile, const FieldValues* values)
    : m_reporter(reporter),
      m_out(out),
      m_format(format),
      m_values(values),
      m_codePage(codePage),
      m_anyFile(anyFile),
      m_descriptors(FreeDescriptors::count()),
      m_walker(
          reporter, [this](const FilePlace& place, const FileWalker::Folder& folder) { visit(place, folder); },
          [this] { drain(); }, folderLimit(m_descriptors)) {
  if (format == TagPrinter::Format::Csv) m_out.append(TagPrinter::csvHeader());
  m_pool = BatchPool<ShowBatch>::chosen(
      threads, filesFitting(m_descriptors), ShowBatch::kMostFiles,
      [this](ShowBatch& batch) {
        batch.read([this](const FilePlace& place, bool named, std::string& record, std::string& message) {
          return read(place, named, record, message);
        });
      },
      [this](const ShowBatch& batch) { handBack(batch); });
}

// Alone, the read itself tells a folder from a file; in the pool too, and the folder is walked
// when its turn comes.
void ShowCommand::show(const char* path) {
  if (!m_pool) return showAlone(FilePlace(path), true);
  addToPool(FilePlace(path), nullptr, true);
  walkNamedFolders();
}

void ShowCommand::visit(const FilePlace& place, const FileWalker::Folder& folder) {
  if (m_pool)
    addToPool(place, folder, false);
  else
    showAlone(place, false);
}

void ShowCommand::addToPool(const FilePlace& place, const FileWalker::Folder& folder, bool named) {
  ShowBatch& batch = m_pool->filling();
  // Named files and a walk's never share a batch: only named ones are kept back.
  if (!batch.isEmpty() && batch.holdsNamed() != named) m_pool->submit();
  m_pool->filling().add(place, folder, named);
  if (m_pool->filling().isFull(m_pool->batchFiles())) m_pool->submit();
}

void ShowCommand::handBack(const ShowBatch& batch) {
  std::size_t from = 0;
  if (!m_keeping || !batch.holdsNamed()) {
    from = batch.handBack(m_out, m_reporter, 0);
    if (batch.isEmpty() || from == batch.size()) return;
    m_namedFolder = batch.path(from++);
    m_keeping = true;
  }
  batch.keep(from, m_kept);
}

// Each named folder in its place: the files named after it wait, read already, until its walk
// is printed.
void ShowCommand::walkNamedFolders() {
  while (m_keeping) {
    if (!m_namedFolder.empty()) {
      const std::string folder = std::move(m_namedFolder);
      m_namedFolder.clear();
      if (!m_pool->filling().isEmpty()) m_pool->submit();
      m_walker.walk(folder.c_str());
      m_pool->drain();
    }
    handBackKept();
  }
}

// The kept files up to the next folder among them.
void ShowCommand::handBackKept() {
  while (!m_kept.empty()) {
    ShowBatch::Kept kept = std::move(m_kept.front());
    m_kept.pop_front();
    if (kept.outcome == Outcome::Folder) {
      m_namedFolder = std::move(kept.path);
      return;
    }
    ShowBatch::handBack(kept, m_out, m_reporter);
  }
  if (m_namedFolder.empty()) m_keeping = false;
}

// Reads and prints in the walk, with no queue between.
void ShowCommand::showAlone(const FilePlace& place, bool named) {
  m_record.clear();
  const Outcome outcome = read(place, named, m_record, m_message);
  if (outcome == Outcome::Folder) return m_walker.walk(place.path);
  m_out.append(m_record);
  if (outcome == Outcome::Failed) m_reporter.error(place.path, m_message.c_str());
  if (outcome == Outcome::Noted) m_reporter.note(place.path, m_message.c_str());
  m_reporter.fileDone();
}

// POSIX opens a folder and then finds it is one; Windows refuses to open it as a file, and only
// then is it worth a status call.
bool ShowCommand::isFolder(const char* path, const TagReading& reading) {
  if (reading.found() == FileError::Found::Folder) return true;
  FileFacts facts;
  return reading.error() == EACCES && reading.failedToOpen() && facts.read(path, FileFacts::Scope::Identity) &&
         facts.kind() == FileFacts::Kind::Folder;
}

// The reading already took a matching note into account; the user is told, and of any other.
ShowCommand::Outcome ShowCommand::shownWithNote(const TagReading& reading, std::string& message) {
  switch (reading.note()) {
    case NoteVerdict::None: return Outcome::Shown;
    case NoteVerdict::Matches:
      message = "shown as it was before a killed writer half-wrote its tag (the next writer puts it back)";
      break;
    case NoteVerdict::Stale:
      message = "has a stale note of a half-written tag (made for another file, or the file changed since); shown "
                "as it is";
      break;
    case NoteVerdict::Refused:
      message = "holds a note of a half-written tag (user.velmora.pending) that asks to change more than a cut "
                "write can have changed; shown as it is, and no writer changes it until the note is removed";
      break;
  }
  return Outcome::Noted;
}

// On any thread: touches nothing but its arguments. `named`: given on the command line, so it
// may be a folder to walk, and is always shown. A walk leaves out what writers would refuse,
// and only a file without a tag costs a look at its first bytes.
ShowCommand::Outcome ShowCommand::read(const FilePlace& place, bool named, std::string& out,
                                       std::string& message) const {
  const bool sniff = !named && !m_anyFile;
  const TagReading reading = TagReading::ofPath(place, sniff ? TagReading::Sniff::Untagged : TagReading::Sniff::No);
  if (sniff && reading.isKnown() && !reading.looksLikeMovie()) return Outcome::Skipped;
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
  TagPrinter printer(out, m_format, m_codePage, m_values);
  if (printer.print(place.path, tag)) return shownWithNote(reading, message);
  message = "not UTF-8 throughout, so CSV cannot keep its bytes; use --json for it";
  return Outcome::Failed;
}

// The descriptors left for reading files once the folders have theirs.
std::size_t ShowCommand::filesFitting(std::size_t descriptors) {
  return descriptors > folderLimit(descriptors) ? descriptors - folderLimit(descriptors) : 1;
}

void ShowCommand::drain() {
  if (m_pool) m_pool->drain();
}

void ShowCommand::finish() {
  if (!m_pool) return;
  m_pool->drain();
  walkNamedFolders();
  m_pool->finish();
}

}  // namespace velmora
