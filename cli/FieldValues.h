#pragma once

#include "CodePage.h"
#include "Expected.h"

#include <string>
#include <string_view>
#include <vector>

class CMovieTag;

namespace velmora {

struct TagField;

// What show -f prints: the values of some of a record's keys (path, tagged, movie, ..., genre,
// genre_name, ...), one line per file, tab-separated, after the file's name when several files
// are shown. Values read as the text output reads them, with their controls replaced, so a tab or
// a line break is never part of one; a file without a tag has empty fields.
class FieldValues {
public:
  // Adds the keys of a comma-separated list; false with `error` for a name that is no key.
  Expected<void> add(std::string_view list);
  void showNames(bool withNames) { m_withNames = withNames; }
  void print(std::string& out, const char* path, const CMovieTag& tag, const CodePage& codePage) const;

private:
  enum class Key { Path, Tagged, Field, Name };
  struct Item {
    Key key;
    const TagField* field;
  };

  static std::string valueOf(const Item& item, const char* path, const CMovieTag& tag, const CodePage& codePage);
  static std::string keyNames();

  std::vector<Item> m_items;
  bool m_withNames = false;
};

}  // namespace velmora
