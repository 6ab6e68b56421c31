#pragma once

#include <string>
#include <string_view>

namespace velmora {

class CodePage;

// Writes `bytes` losslessly, in ripgrep's form: valid UTF-8 as a JSON string, anything else as
// {"bytes":"<base64>"}, and given a code page also with "text", the bytes read in it, and
// "code_page", its number. U+0085, U+2028 and U+2029 are escaped, so line-based readers never
// split a record.
void appendJsonBytes(std::string& out, std::string_view bytes, const CodePage* reading = nullptr);

// Writes `bytes` as {"bytes": ...} whatever they are, for a field whose bytes are not what its
// kind expects.
void appendJsonBytesObject(std::string& out, std::string_view bytes, const CodePage* reading = nullptr);

// Writes valid UTF-8 as a JSON string literal.
void appendJsonString(std::string& out, std::string_view utf8);

}  // namespace velmora
