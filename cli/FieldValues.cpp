/*
 * Turns a comma-separated list of field names into m_items, then prints one tab-separated line of
 * those values for each file. add() resolves the names once, so print() and valueOf() work from
 * keys and field pointers without looking names up again.
 */
#include "FieldValues.h"

#include "MovieTag.h"
#include "ShownName.h"
#include "TagField.h"
#include "TagPrinter.h"
#include "TerminalText.h"

namespace velmora {

Expected<void> FieldValues::add(std::string_view list) {
  const std::string_view suffix = TagPrinter::kNameSuffix;
  // The bound is inclusive so that an empty list or a trailing comma still yields an empty name to
  // check. For "path," the second pass starts at 5, the list's size, and sets start to 6, which
  // ends the loop.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    start = comma + 1;
    // The suffix is cut off before the lookup; a field without a list is refused further down, as
    // it has no names to show.
    const TagField* listed = name.ends_with(suffix) ? findTagField(name.substr(0, name.size() - suffix.size())) : nullptr;
    if (name == "path") {
      m_items.push_back({Key::Path, nullptr});
    } else if (name == "tagged") {
      m_items.push_back({Key::Tagged, nullptr});
    } else if (const TagField* field = findTagField(name)) {
      m_items.push_back({Key::Field, field});
    } else if (listed && listed->isListed()) {
      m_items.push_back({Key::Name, listed});
    } else {
      return Unexpected{"--field takes " + keyNames() + ", not " + TerminalText::quoted(name)};
    }
  }
  return {};
}

std::string FieldValues::keyNames() {
  std::string names = "path, tagged";
  for (const TagField& field : kTagFields)
    names += ", " + std::string(field.name) + (field.isListed() ? ", " + std::string(field.name) + TagPrinter::kNameSuffix : "");
  return names;
}

// Values come in the order they were added, and a key given twice is printed twice.
void FieldValues::print(std::string& out, const char* path, const CMovieTag& tag, const CodePage& codePage) const {
  if (m_withNames) out += ShownName::of(path) + '\t';
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (i > 0) out += '\t';
    out += valueOf(m_items[i], path, tag, codePage);
  }
  out += '\n';
}

// A genre field that is not three digits is its bytes' reading, as JSON gives its bytes.
std::string FieldValues::valueOf(const Item& item, const char* path, const CMovieTag& tag, const CodePage& codePage) {
  if (item.key == Key::Path) return ShownName::of(path);
  if (item.key == Key::Tagged) return tag.HasTag() ? "true" : "false";
  const TagField& field = *item.field;
  // An untagged file gives empty values but keeps its tabs, so columns stay aligned.
  if (!tag.HasTag()) return "";
  const int number = field.isListed() ? field.listNumber(tag) : 0;
  if (item.key == Key::Name) {
    const char* name = field.isEmpty(tag) ? nullptr : field.nameOf(number);
    // An empty field, or a number without a name, prints as nothing.
    return name ? name : "";
  }
  // The number is printed without leading zeros; a listed field not holding digits falls through
  // to its text.
  if (field.isListed() && field.holdsDigits(tag)) return std::to_string(number);
  return TerminalText::safeValue(codePage.narrowToUtf8((tag.*field.text)()));
}

}  // namespace velmora
