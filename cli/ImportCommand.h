#pragma once

#include <string>

namespace velmora {

class EditCommand;
class Reporter;

// `import FILE|-`: applies each record's fields to the file it names, through the same checks and
// locked writes as `set`. A field the file holds already keeps its exact bytes; a malformed
// record is reported with its line and nothing is written for it.
class ImportCommand {
public:
  ImportCommand(Reporter& reporter, EditCommand& edit) : m_reporter(reporter), m_edit(edit) {}

  void run(const char* source);

private:
  // The system's error when the records cannot be read, else 0.
  static int readAll(const char* source, std::string& text);

  Reporter& m_reporter;
  EditCommand& m_edit;
};

}  // namespace velmora
