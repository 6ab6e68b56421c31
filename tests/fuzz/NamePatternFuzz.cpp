// Any pattern and tag: a name the pattern gives for the tag matches the pattern again, and where
// the name can be read only one way (no two placeholders side by side, no {_}, no field holding a
// byte of the literal text) matching it gives back exactly the fields it was made from.
#include "CodePage.h"
#include "FieldEdits.h"
#include "FuzzSupport.h"
#include "MovieTag.h"
#include "NamePattern.h"
#include "TagLists.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using velmora::fuzz::require;
using velmora::fuzz::TagFields;

// What each placeholder of the pattern writes, by its name; the literal text in between.
struct Reading {
  std::vector<std::string> placeholders;
  std::string literalBytes;
  bool sideBySide = false;
};

Reading readPattern(std::string_view pattern) {
  Reading reading;
  bool afterPlaceholder = false;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    if (open != 0) {
      reading.literalBytes += pattern.substr(0, open);
      pattern.remove_prefix(open == std::string_view::npos ? pattern.size() : open);
      afterPlaceholder = false;
      continue;
    }
    const std::size_t close = pattern.find('}');
    reading.sideBySide = reading.sideBySide || afterPlaceholder;
    reading.placeholders.emplace_back(pattern.substr(1, close - 1));
    pattern.remove_prefix(close + 1);
    afterPlaceholder = true;
  }
  return reading;
}

// The texts as the tag holds them, cut to their widths; the listed fields by their names.
std::string written(const std::string& placeholder, const CMovieTag& tag, const TagFields& fields) {
  if (placeholder == "movie") return tag.GetMovie();
  if (placeholder == "author") return tag.GetAuthor();
  if (placeholder == "year") return tag.GetYear();
  if (placeholder == "comment") return tag.GetComment();
  if (placeholder == "genre") return velmora::kGenreNames[static_cast<std::size_t>(fields.genre)];
  return velmora::kRatingNames[static_cast<std::size_t>(fields.rating)];
}

bool readsOneWay(const Reading& reading, const CMovieTag& tag, const TagFields& fields) {
  if (reading.sideBySide) return false;
  for (const std::string& placeholder : reading.placeholders) {
    if (placeholder == "_") return false;
    const std::string text = written(placeholder, tag, fields);
    if (!velmora::fuzz::isValidUtf8(text) || text.find_first_of(reading.literalBytes) != std::string::npos)
      return false;
  }
  return true;
}

// The fields with each one the pattern names changed, so only the match can set them back.
TagFields withoutNamed(TagFields fields, const Reading& reading) {
  for (const std::string& placeholder : reading.placeholders) {
    if (placeholder == "movie") fields.movie.clear();
    if (placeholder == "author") fields.author.clear();
    if (placeholder == "year") fields.year.clear();
    if (placeholder == "comment") fields.comment.clear();
    if (placeholder == "genre") fields.genre = (fields.genre + 1) % static_cast<int>(velmora::kGenreNames.size());
    if (placeholder == "rating") fields.rating = (fields.rating + 1) % static_cast<int>(velmora::kRatingNames.size());
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string patternText = input.ConsumeRandomLengthString(48);
  const TagFields fields = TagFields::consume(input, 40);
  const velmora::CodePage codePage = velmora::fuzz::consumeCodePage(input);

  velmora::NamePattern pattern;
  if (const velmora::Expected<void> parsed = pattern.parse(patternText); !parsed) {
    require(!parsed.error().empty(), "a refused pattern says why");
    return 0;
  }
  CMovieTag tag;
  fields.setOn(tag);
  const velmora::Expected<std::string> formatted = pattern.format(tag, codePage);
  if (!formatted) {
    require(!formatted.error().empty(), "a name that cannot be made says why");
    return 0;
  }
  const std::string& name = *formatted;
  velmora::FieldEdits edits;
  require(pattern.match(name, edits), "a name the pattern made matches it");
  const Reading reading = readPattern(patternText);
  if (!readsOneWay(reading, tag, fields)) return 0;
  CMovieTag back;
  withoutNamed(fields, reading).setOn(back);
  std::string error;
  require(velmora::fuzz::applyEdits(edits, back, error), "the fields a name gives back are valid");
  require(back.trailerBytes() == tag.trailerBytes(), "the name gives back the fields it was made from");
  return 0;
}
