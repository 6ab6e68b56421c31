#pragma once

#include "Expected.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Parses one record: a JSON object of flat members, as `show --json` writes them: strings, numbers,
// true, false, null, and {"bytes": base64, "text": ...} for bytes that are not UTF-8. The JSON
// itself is read by nlohmann-json; this class holds it to the record's shape.
class JsonRecordParser {
public:
  struct Value {
    enum class Kind { String, Number, Literal, Bytes } kind;
    std::string text;  // the string's or the bytes' exact bytes, the number's digits, the literal
  };
  using Members = std::vector<std::pair<std::string, Value>>;

  // The record's members, or what was expected where; `firstLine` is the record's first line.
  static Expected<Members> parse(std::string_view record, std::size_t firstLine);
};

}  // namespace velmora
