#pragma once

#include "CodePage.h"

#include <string>

class CMovieTag;

namespace velmora {

struct TagField;

class FieldValues;

// Renders a loaded tag: a short block for people, one JSON object per line, one CSV row, or the
// values show -f asks for.
class TagPrinter {
public:
  enum class Format { Text, Json, Csv, Values };

  // Follows a listed field's key for the name of its number: "genre_name".
  static constexpr const char* kNameSuffix = "_name";

  // path, tagged, then each field in trailer order, a listed one followed by its name.
  static const std::string& csvHeader();

  // Text that is not UTF-8 is read in `codePage`.
  TagPrinter(std::string& out, Format format, CodePage codePage, const FieldValues* values = nullptr)
      : m_out(out), m_format(format), m_codePage(codePage), m_values(values) {}

  // False when the form cannot hold the exact bytes (CSV and a name or field that is not UTF-8).
  bool print(const char* path, const CMovieTag& tag);

private:
  void printJson(const char* path, const CMovieTag& tag);
  void printText(const char* path, const CMovieTag& tag);
  bool printCsv(const char* path, const CMovieTag& tag);
  void jsonNameOrNull(const char* name);
  void textLine(const TagField& field, const CMovieTag& tag);
  std::string listedText(const TagField& field, const CMovieTag& tag) const;
  bool csvCell(const char* bytes);
  void appendNumber(int number);

  std::string& m_out;
  Format m_format;
  CodePage m_codePage;
  const FieldValues* m_values;  // with Values
};

}  // namespace velmora
