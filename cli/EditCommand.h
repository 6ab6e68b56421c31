#pragma once

namespace velmora {

class FieldEdits;
class Reporter;
class TagUpdate;

// `set` and `remove`: each named file is checked, changed on its own through one locked
// read-modify-write, and any refusal is reported without stopping the others.
class EditCommand {
public:
  EditCommand(Reporter& reporter, bool keepTime) : m_reporter(reporter), m_keepTime(keepTime) {}

  void setFields(const char* path, const FieldEdits& edits);
  void removeTag(const char* path);
  // Reports a value that no file can take, against each file so none is left unmentioned.
  void refuse(const char* path, const char* problem);

private:
  bool checkWritable(const char* path);
  bool checkReadable(const char* path, const TagUpdate& update);
  void reportTimes(const char* path, const TagUpdate& update);

  Reporter& m_reporter;
  bool m_keepTime;
};

}  // namespace velmora
