#pragma once

#include <string_view>

namespace velmora {

class OutputBuffer;

// Writes `bytes` as a JSON string literal. Bytes that do not form valid UTF-8 become
// U+FFFD (one per maximal invalid subsequence), so the output always parses.
void appendJsonString(OutputBuffer& out, std::string_view bytes);

}  // namespace velmora
