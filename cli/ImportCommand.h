#pragma once

namespace velmora {

class EditPool;
class Reporter;

// `import FILE|-`: applies each record's fields to the file it names, through the same checks and
// locked writes as `set`. A field the file holds already keeps its exact bytes; a malformed
// record is reported with its line and nothing is written for it. The records are read as they
// are applied, a piece at a time.
class ImportCommand {
public:
  ImportCommand(Reporter& reporter, EditPool& edits) : m_reporter(reporter), m_edits(edits) {}

  void run(const char* source);

private:
  Reporter& m_reporter;
  EditPool& m_edits;
};

}  // namespace velmora
