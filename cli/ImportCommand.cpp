/*
 * Streams records from a file or standard input into the edit queue, one at a time, without
 * loading the whole input first. ImportReader pulls bytes through a callback and yields records;
 * each becomes an edit or an error under its own "name:line" context.
 */
#include "ImportCommand.h"

#include "EditPool.h"
#include "ErrorText.h"
#include "ImportReader.h"
#include "Reporter.h"
#include "ShownName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {
constexpr std::size_t kPiece = std::size_t{1} << 16;
}  // namespace

void ImportCommand::run(const char* source) {
  const bool standardInput = std::strcmp(source, "-") == 0;
  const std::string name = standardInput ? "standard input" : ShownName::of(source);
  std::FILE* file = standardInput ? stdin : std::fopen(source, "rb");
  if (!file) return m_reporter.error(source, errorText(errno).c_str());
  int readError = 0;
  // Appends to what the reader still holds: with 100 bytes held and 10 read, `text` ends at 110.
  // End and failure both return false, so readError keeps them apart.
  ImportReader reader([&](std::string& text) {
    const std::size_t held = text.size();
    text.resize(held + kPiece);
    const std::size_t got = std::fread(text.data() + held, 1, kPiece, file);
    text.resize(held + got);
    if (got == 0 && std::ferror(file)) readError = errno ? errno : EIO;
    return got > 0;
  });
  ImportRecord record;
  // A malformed record does not end the loop; only a successful read of false does.
  for (Expected<bool> read = reader.next(record); !read || *read; read = reader.next(record)) {
    m_edits.setContext(name + ":" + std::to_string(record.line));
    if (!read)
      m_edits.error("malformed record", read.error() + "; nothing written for it");
    else
      m_edits.set(record.path.c_str(), std::move(record.edits));
  }
  m_edits.setContext("");
  if (!standardInput) std::fclose(file);
  // In its place after the records read before it.
  if (readError) m_edits.error(source, errorText(readError));
}

}  // namespace velmora
