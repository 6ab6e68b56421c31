#pragma once

class CMovieTag;

namespace velmora {

class OutputBuffer;

// Renders a loaded tag, either as one JSON object per line or as a short block for people.
class TagPrinter {
public:
  TagPrinter(OutputBuffer& out, bool json) : m_out(out), m_json(json) {}

  void print(const char* path, const CMovieTag& tag);

private:
  void printJson(const char* path, const CMovieTag& tag);
  void printText(const char* path, const CMovieTag& tag);
  void jsonKey(const char* key);
  void jsonNameOrNull(const char* name);
  void textLine(const char* label, const char* value);
  void textNumbered(const char* label, int number, const char* name);

  OutputBuffer& m_out;
  bool m_json;
};

}  // namespace velmora
