#pragma once

#include "ImportReader.h"

#include <cstddef>
#include <string>
#include <string_view>

class CMovieTag;
class FuzzedDataProvider;

namespace velmora {
class CodePage;
class FieldEdits;
}

namespace velmora::fuzz {

// A tag's six fields, with the genre and the rating inside their lists.
struct TagFields {
  std::string movie, author, year, comment;
  int genre = 0, rating = 0;

  // Texts of up to `length` bytes each, any bytes.
  static TagFields consume(FuzzedDataProvider& input, std::size_t length);
  void setOn(CMovieTag& tag) const;
};

// One of the legacy code pages the companion reads text in, drawn from the input.
CodePage consumeCodePage(FuzzedDataProvider& input);

// The edits checked and put on `tag` as the commands do; false with `problem` for a bad value.
bool applyEdits(const FieldEdits& edits, CMovieTag& tag, std::string& problem);

// Aborts with `what` when `condition` fails, so libFuzzer keeps the input.
void require(bool condition, const char* what);

// A file of its own for inputs that must go through a file, in a scratch folder that goes with
// the process.
const std::string& scratchPath();
void writeWhole(const std::string& path, const std::string& bytes);
std::string readWhole(const std::string& path);

// A source for ImportReader that gives all of `text` in one piece; `text` must outlive it.
ImportReader::Source wholeText(std::string_view text);

// A well-formed UTF-8 sequence at the start of `text`: its length and code point, or 0. Written
// apart from the program's own decoder, which the fuzzers check.
std::size_t utf8Sequence(std::string_view text, char32_t& c);
bool isValidUtf8(std::string_view text);
// No character a terminal takes as a command: no C0 or C1 control, no line or paragraph
// separator. A byte that starts no UTF-8 character is none, except 0x9B, the one-byte form of
// the control sequence introducer.
bool holdsNoControls(std::string_view text);

}  // namespace velmora::fuzz
