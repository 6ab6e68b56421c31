#pragma once

#include "Expected.h"

#include <string>
#include <string_view>
#include <vector>

class CMovieTag;

namespace velmora {

class CodePage;
class FieldEdits;
struct TagField;

// A file name pattern such as "{movie} ({year})": literal text and placeholders for the tag's
// fields ({movie}, {year} and the others by their names, and {_} for text to ignore).
class NamePattern {
public:
  // Fails for an unknown or repeated placeholder, an unclosed brace or no placeholder at all.
  Expected<void> parse(std::string_view pattern);

  // Fills `edits` from a file name without its extension; false when the name does not match.
  // A placeholder takes as much as it can while the rest still matches; one that takes nothing
  // leaves its field as it is.
  bool match(std::string_view name, FieldEdits& edits) const;
  // The name the tag gives, its text read as the editor reads it (text that is not UTF-8 in
  // `codePage`) and written in UTF-8; fails naming the field the pattern needs that is empty or
  // outside its list.
  Expected<std::string> format(const CMovieTag& tag, const CodePage& codePage) const;

private:
  // A field's placeholder, {_}, or literal text.
  struct Piece {
    const TagField* field;  // null for the other two
    bool ignored;
    std::string text;
  };
  struct Match;

  static Expected<std::string> fieldText(const TagField& field, const CMovieTag& tag, const CodePage& codePage);

  std::vector<Piece> m_pieces;
};

}  // namespace velmora
