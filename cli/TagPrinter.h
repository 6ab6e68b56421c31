#pragma once

#include "CodePage.h"

#include <string>

class CMovieTag;

namespace velmora {

// Renders a loaded tag: a short block for people, one JSON object per line, or one CSV row.
class TagPrinter {
public:
  enum class Format { Text, Json, Csv };

  static constexpr const char* kCsvHeader =
      "path,tagged,movie,author,year,comment,genre,genre_name,rating,rating_name\r\n";

  // Text that is not UTF-8 is read in `codePage`.
  TagPrinter(std::string& out, Format format, CodePage codePage) : m_out(out), m_format(format), m_codePage(codePage) {}

  // False when the form cannot hold the exact bytes (CSV and a name or field that is not UTF-8).
  bool print(const char* path, const CMovieTag& tag);

private:
  void printJson(const char* path, const CMovieTag& tag);
  void printText(const char* path, const CMovieTag& tag);
  bool printCsv(const char* path, const CMovieTag& tag);
  void jsonNameOrNull(const char* name);
  void textLine(const char* label, const char* value);
  void textNumbered(const char* label, int number, const char* name);
  bool csvCell(const char* bytes, char separator);
  void appendNumber(int number);

  std::string& m_out;
  Format m_format;
  CodePage m_codePage;
};

}  // namespace velmora
