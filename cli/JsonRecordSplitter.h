#pragma once

#include "Expected.h"

#include <cstddef>
#include <string>

namespace velmora {

class ImportText;

// Cuts JSON text into its top-level objects: one after another in any layout (JSON Lines, or
// pretty-printed as jq prints them) or as the elements of top-level arrays. Only the extent of an
// object is found here, strings and nesting followed; its parser checks the rest. An object longer
// than `longest` bytes is passed over without being held.
class JsonRecordSplitter {
public:
  JsonRecordSplitter(ImportText& text, std::size_t longest) : m_text(text), m_longest(longest) {}

  // False at the end. Else `line` is where the record starts, and either `record` holds its
  // text (true) or the error says why there is none.
  Expected<bool> next(std::string& record, std::size_t& line);

private:
  // Takes what goes between records: space, and the brackets and commas of a top-level array.
  // The error names anything else.
  Expected<void> takeSeparators();
  // Takes the object that starts here; false when it is longer than m_longest.
  bool takeObject(std::string& record);
  // Follows one character of an object; false when it does not belong to the object.
  bool follow(char c, bool lineStart);

  ImportText& m_text;
  std::size_t m_longest;
  bool m_inArray = false;
  bool m_elementTaken = false;  // in an array: an element was taken since its last comma
  int m_depth = 0;
  bool m_inString = false;
  bool m_escaped = false;
};

}  // namespace velmora
