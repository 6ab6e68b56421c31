#include "NamePattern.h"

#include "CodePage.h"
#include "FieldEdits.h"
#include "TagField.h"
#include "TerminalText.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view kIgnored = "_";

// "movie, author, ... or _", for the message about an unknown placeholder.
std::string placeholderNames() {
  std::string names;
  for (const TagField& field : kTagFields) names += std::string(field.name) + ", ";
  names.resize(names.size() - 2);
  return names + " or " + std::string(kIgnored);
}

}  // namespace

Expected<void> NamePattern::parse(std::string_view pattern) {
  m_pieces.clear();
  std::vector<const TagField*> seen;
  bool any = false;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    if (open != 0) {
      m_pieces.push_back({nullptr, false, std::string(pattern.substr(0, open))});
      pattern.remove_prefix(open == std::string_view::npos ? pattern.size() : open);
      continue;
    }
    const std::size_t close = pattern.find('}');
    if (close == std::string_view::npos) return Unexpected{"a '{' in the pattern is not closed"};
    const std::string_view name = pattern.substr(1, close - 1);
    const TagField* field = findTagField(name);
    if (!field && name != kIgnored) {
      const std::string placeholder = std::string(pattern.substr(0, close + 1));
      return Unexpected{"unknown placeholder " + TerminalText::quoted(placeholder) + " (use " + placeholderNames() + ")"};
    }
    if (field && std::find(seen.begin(), seen.end(), field) != seen.end())
      return Unexpected{"the placeholder {" + std::string(name) + "} is given twice"};
    if (field) seen.push_back(field);
    any = true;
    m_pieces.push_back({field, !field, ""});
    pattern.remove_prefix(close + 1);
  }
  if (!any) return Unexpected{"the pattern holds no placeholder"};
  return {};
}

// Backtracking over the pieces, each placeholder trying its longest take first; a position that
// failed once is not tried again, so the work stays within pieces x length squared.
struct NamePattern::Match {
  const std::vector<Piece>& pieces;
  std::string_view name;
  std::vector<std::string_view> takes;
  std::vector<bool> failed;

  bool from(std::size_t piece, std::size_t at) {
    if (piece == pieces.size()) return at == name.size();
    const std::size_t memo = piece * (name.size() + 1) + at;
    if (failed[memo]) return false;
    const Piece& p = pieces[piece];
    if (!p.field && !p.ignored) {
      if (name.substr(at).starts_with(p.text) && from(piece + 1, at + p.text.size())) return true;
    } else {
      for (std::size_t length = name.size() - at + 1; length-- > 0;) {
        takes[piece] = name.substr(at, length);
        if (from(piece + 1, at + length)) return true;
      }
    }
    failed[memo] = true;
    return false;
  }
};

bool NamePattern::match(std::string_view name, FieldEdits& edits) const {
  Match match{m_pieces, name, std::vector<std::string_view>(m_pieces.size()),
              std::vector<bool>(m_pieces.size() * (name.size() + 1))};
  if (!match.from(0, 0)) return false;
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    const TagField* field = m_pieces[i].field;
    if (!field) continue;
    // An empty part of the name says nothing about the field, so what the file holds stays.
    if (match.takes[i].empty())
      edits.leaveAsIs(field->id);
    else
      edits.set(field->id, std::string(match.takes[i]));
  }
  return true;
}

// A genre or rating outside its list has no name to give, and an empty genre field no genre,
// though the editor would show it as the list's first.
Expected<std::string> NamePattern::fieldText(const TagField& field, const CMovieTag& tag, const CodePage& codePage) {
  if (field.isEmpty(tag)) return Unexpected{"the " + std::string(field.name) + " field is empty"};
  if (!field.isListed()) return codePage.narrowToUtf8((tag.*field.text)());
  const int number = field.listNumber(tag);
  if (const char* name = field.nameOf(number)) return std::string(name);
  return Unexpected{std::string(field.name) + " " + std::to_string(number) + " is not in the list"};
}

Expected<std::string> NamePattern::format(const CMovieTag& tag, const CodePage& codePage) const {
  std::string name;
  for (const Piece& piece : m_pieces) {
    if (!piece.field) {
      name += piece.text;
      continue;
    }
    const Expected<std::string> text = fieldText(*piece.field, tag, codePage);
    if (!text) return Unexpected{text.error()};
    name += *text;
  }
  return name;
}

}  // namespace velmora
