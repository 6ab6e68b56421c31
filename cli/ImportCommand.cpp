/*
 * Reads the whole import source into memory, then hands its records one by one to the edit command
 * or reports them as malformed. The text must outlive the reader, which only views it. A bad
 * record does not stop the run, while a failed read ends it before any record is applied.
 */
#include "ImportCommand.h"

#include "EditCommand.h"
#include "ErrorText.h"
#include "ImportReader.h"
#include "Reporter.h"
#include "ShownName.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {
std::size_t countLines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

int ImportCommand::readAll(const char* source, std::string& text) {
  const bool standardInput = std::strcmp(source, "-") == 0;
  std::FILE* file = standardInput ? stdin : std::fopen(source, "rb");
  if (!file) return errno;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // errno is taken before fclose() can change it; EIO stands in when it is 0, as 0 would mean
  // success.
  const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
  if (!standardInput) std::fclose(file);
  return error;
}

void ImportCommand::run(const char* source) {
  std::string text;
  const bool standardInput = std::strcmp(source, "-") == 0;
  const std::string name = standardInput ? "standard input" : ShownName::of(source);
  if (const int error = readAll(source, text)) return m_reporter.error(source, errorText(error).c_str());
  // Lines, not records: a CSV header and blank lines count too, a last line without a newline does
  // not.
  m_reporter.setTotal(countLines(text));
  ImportReader reader(text);
  ImportRecord record;
  std::string error;
  while (reader.next(record, error)) {
    m_reporter.setContext(name + ":" + std::to_string(record.line));
    if (!error.empty())
      m_reporter.error("malformed record", (error + "; nothing written for it").c_str());
    else
      m_edit.setFields(record.path.c_str(), std::move(record.edits));
    m_reporter.fileDone();
  }
  m_reporter.setContext("");
}

}  // namespace velmora
